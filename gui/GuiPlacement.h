#pragma once

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Vellum::Gui {

// Put on the root of a GUI template whose rectangle must stay as authored (anchors, pivot,
// size, position) when the GUI is placed into its canvas. Without it a GUI root fills the
// canvas: a template authored with centred anchors would otherwise come out 0 x 0.
class AuthoredPlacement : public Engine::Component {};

// Places a GUI root (a screen, dialog or the modal blocker) just placed under its canvas: local
// position zero, scale one, and, unless it carries AuthoredPlacement, stretched over the whole
// canvas with no edge offsets.
void PlaceGuiRoot(Engine::GameObject& object);

} // namespace Vellum::Gui
