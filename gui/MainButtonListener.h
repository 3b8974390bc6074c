#pragma once

#include "engine/core/Component.h"

namespace Vellum::Gui {

class GuiControllerBase;
class IGuiManager;

// The Return key presses the main button of the GUI on top, as a tap on it would
// (PressAsTap: only when it is interactable and uncovered).
//
// A controller names its main button by overriding GuiControllerBase::MainButton(). "On top"
// is the newest GUI in the manager's stack that is shown, not hidden and not closing, passing
// over Persistent GUIs (the top panel) unless nothing else is open. When that GUI names no
// main button the key does nothing: it never falls through to a GUI below.
//
// Sits beside the GUI manager (the one on its own object, else the one in CGUI).
class MainButtonListener : public Engine::Component {
public:
    void Update() override;

    static GuiControllerBase* TopController(const IGuiManager& gui);
};

} // namespace Vellum::Gui
