#include "gui/Modal.h"

#include "engine/ui/Selectable.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"

namespace Vellum::Gui {

void Modal::Init(GuiManager* guiManager, GuiControllerBase* dialogController) {
    _guiManager = guiManager;
    _dialogController = dialogController;
}

GuiControllerBase* Modal::DialogController() const {
    return _dialogController.Get();
}

void Modal::OnEnable() {
    // The blocker's button of its template is what the player taps.
    if (auto* button = GetComponent<Engine::Button>())
        _click = button->OnClick().Subscribe([this] { OnClicked(); });
}

void Modal::OnClicked() {
    auto* dialog = _dialogController.Get();
    if (!dialog || !_guiManager) return; // nothing left to close through
    if (auto* controller = dynamic_cast<GuiController*>(dialog)) {
        if (!controller->IsModal()) controller->Close();
        return;
    }
    if (auto* manager = _guiManager.Get()) manager->Close(dialog, true);
}

} // namespace Vellum::Gui
