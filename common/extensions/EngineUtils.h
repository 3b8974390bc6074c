#pragma once

// Helpers of the shared library that act on engine pieces: the virtual UI resolution, UI
// rectangle conversion, the collision mask of a physics layer, and legacy animation clips by
// position.

#include "common/extensions/Utils.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace Engine {
class Animation;
class AnimationState;
class GameObject;
class Component;
class RectTransform;
class Material;
} // namespace Engine

namespace Quillon::Common::Misc::Utils::UI {

// The screen in virtual units of the 750 x 1334 reference: the short side is 750 when the
// screen is at least 1.5 times as long as wide, otherwise the long side is 1334.
glm::ivec2 UIScreenSize();
// A screen point in virtual units.
glm::vec2 InputToVirtualCoords(glm::vec2 input);
// The anchored position that puts `to`'s pivot on `from`'s pivot, wherever the two sit in
// the UI hierarchy.
glm::vec2 SwitchToRectTransform(const Engine::RectTransform& from, const Engine::RectTransform& to);

} // namespace Quillon::Common::Misc::Utils::UI

namespace Quillon::Common::Misc::Utils {

// Bit i is set for every layer i (0..31) that collides with `currentLayer`.
std::uint32_t GetPhysicsLayerMask(int currentLayer);

// Sets the blend settings of a standard-shader material: "_SrcBlend", "_DstBlend", "_ZWrite",
// the alpha keywords and the render queue of the mode. Another value changes nothing.
void ChangeRenderMode(Engine::Material& standardShaderMaterial, BlendMode blendMode);

} // namespace Quillon::Common::Misc::Utils

namespace Quillon::Common::Extensions {

namespace AnimationExtensions {
// The clip state at `index` in the component's clip list; nullptr when there are fewer.
Engine::AnimationState* GetClipByIndex(Engine::Animation& animation, int index);
// Plays that clip by its name; false when there is no such clip.
bool PlayClipByIndex(Engine::Animation& animation, int index);
bool IsPlayingByIndex(const Engine::Animation& animation, int index);
} // namespace AnimationExtensions

namespace MaterialExtensions {
// Destroys the run-time copies ("(Clone)" or "(Instance)" in their name) among the materials
// of the object's renderer and of every renderer below it, inactive ones included; materials
// loaded as assets are left alone. Renderers here hold one material each, so the per-renderer
// and the shared form do the same.
void ClearMaterials(Engine::GameObject& object);
void ClearSharedMaterials(Engine::GameObject& object);
// ClearMaterials, then destroys the object.
void DestroyWithMaterials(Engine::GameObject& object);
} // namespace MaterialExtensions

namespace RectTransformExtensions {
// The transform as a UI rectangle, or nullptr when it is not one.
Engine::RectTransform* RectTransform(Engine::GameObject& object);
Engine::RectTransform* RectTransform(Engine::Component& component);
} // namespace RectTransformExtensions

} // namespace Quillon::Common::Extensions
