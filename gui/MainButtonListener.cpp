/*
 * On the frame Return goes down, presses the main button of the topmost GUI that is showing.
 * Update finds a manager, on its own object first and then through the CGUI contract, and
 * TopController picks the GUI from that manager's stack. Without a manager, a showing GUI or a
 * main button, the key does nothing.
 */
#include "gui/MainButtonListener.h"

#include "common/App.h"
#include "engine/core/GameObject.h"
#include "engine/display/Input.h"
#include "gui/ButtonPress.h"
#include "gui/CGUI.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"

namespace Vellum::Gui {

namespace {
bool Showing(GuiControllerBase& c) {
    if (c.IsHidden() || !c.IsActiveAndEnabled()) return false;
    auto* controller = dynamic_cast<GuiController*>(&c);
    return !controller || !controller->IsClosing();
}
} // namespace

GuiControllerBase* MainButtonListener::TopController(const IGuiManager& gui) {
    const auto stack = gui.StackControllers();
    GuiControllerBase* persistent = nullptr;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        auto* c = *it;
        if (!c || !Showing(*c)) continue;
        // The walk is newest first, yet a non-persistent GUI beats a newer persistent one: with
        // [dialog, persistent], oldest first, the dialog is returned.
        if (c->GetDisplayMode() != DisplayMode::Persistent) return c;
        if (!persistent) persistent = c;
    }
    return persistent;
}

void MainButtonListener::Update() {
    if (!Engine::Input::GetKeyDown(Engine::Key::Return)) return;
    IGuiManager* gui = GetGameObject().GetComponent<GuiManager>();
    if (!gui)
        if (auto contract = Quillon::Common::Modules::All().Resolve<CGUI>()) gui = contract->GuiManager.Value();
    if (!gui) return;
    if (auto* top = TopController(*gui))
        if (auto* button = top->MainButton()) PressAsTap(*button);
}

} // namespace Vellum::Gui
