#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"

namespace Vellum::Gui {

class GuiManager;
class GuiControllerBase;

// The blocker behind the top dialog; a click on it closes that dialog unless it is modal.
class Modal : public Engine::Component {
public:
    void Init(GuiManager* guiManager, GuiControllerBase* dialogController);
    void OnClicked();
    GuiControllerBase* DialogController() const;

    void OnEnable() override;
    void OnDisable() override { _click.Dispose(); }

private:
    Engine::Ref<GuiManager> _guiManager;
    Engine::Ref<GuiControllerBase> _dialogController;
    Engine::Subscription _click;
};

} // namespace Vellum::Gui
