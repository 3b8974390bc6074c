#include "gui/GuiTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Methods.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"
#include "gui/BackButtonListener.h"
#include "gui/Canvases.h"
#include "gui/ConnectingIcon.h"
#include "gui/ConnectionElement.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"
#include "gui/GuiPlacement.h"
#include "gui/GuiPool.h"
#include "gui/MessageElement.h"
#include "gui/Modal.h"
#include "gui/ScreenMessage.h"
#include "ui_effects/GentleAnimation.h"
#include "ui_effects/UICanvasGroupBase.h"

namespace Vellum::Gui {

namespace {
template <class T>
void RegisterOnce(Engine::TypeRegistry& registry, const char* name, bool ui) {
    if (registry.Find<T>()) return;
    auto builder = registry.Register<T>(name);
    if (ui) builder.PrepareObject([](Engine::GameObject& o) { Engine::RectTransformOf(o); });
}

} // namespace

void RegisterGuiTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterServiceTypes(registry);
    if (!registry.FindEnum(typeid(GuiController::AnimationType)))
        registry.RegisterEnum<GuiController::AnimationType>(
            "Vellum.Gui.GuiController.AnimationType",
            {{"None", GuiController::AnimationType::None},
             {"Animator", GuiController::AnimationType::Animator},
             {"GentleAnimation", GuiController::AnimationType::GentleAnimation},
             {"CrossFade", GuiController::AnimationType::CrossFade},
             {"PopupTweener", GuiController::AnimationType::PopupTweener}});
    // The UI components GUI content is built from, with their authored settings.
    Engine::RegisterUiTypes(registry);
    Engine::RegisterAnimationTypes(registry);

    RegisterOnce<UI::UICanvasGroupBase>(registry, "Vellum.UI.UICanvasGroupBase", true);
    RegisterOnce<Utils::GentleAnimation>(registry, "Vellum.Utils.GentleAnimation", false);
    RegisterOnce<GuiPopupTweener>(registry, "Vellum.Gui.GuiPopupTweener", false);
    RegisterOnce<GuiController>(registry, "Vellum.Gui.GuiController", true);
    RegisterOnce<Modal>(registry, "Vellum.Gui.Modal", true);
    RegisterOnce<AuthoredPlacement>(registry, "Vellum.Gui.AuthoredPlacement", true);
    RegisterOnce<BackButtonListener>(registry, "Vellum.Gui.BackButtonListener", false);
    RegisterOnce<Canvases::StaticCanvas>(registry, "Vellum.Gui.Canvases.StaticCanvas", true);
    RegisterOnce<Canvases::DynamicCanvas>(registry, "Vellum.Gui.Canvases.DynamicCanvas", true);
    RegisterOnce<GuiPool::PoolComponent>(registry, "Vellum.Gui.GuiPool.PoolComponent", false);
    RegisterOnce<MessageElement>(registry, "Vellum.Gui.MessageElement", true);
    RegisterOnce<ConnectingIcon>(registry, "Vellum.Gui.ConnectingIcon", true);
    RegisterOnce<ConnectionElement>(registry, "Vellum.Gui.ConnectionElement", true);
    if (!registry.Find<Controllers::ScreenMessage>()) {
        registry.Register<Controllers::ScreenMessage>("Vellum.Gui.Controllers.ScreenMessage")
            .PrepareObject([](Engine::GameObject& o) { Engine::RectTransformOf(o); });
        Engine::Methods::Register<MessageElement>("Kill", &MessageElement::Kill);
    }
    RegisterOnce<GuiManager>(registry, "Vellum.Gui.GuiManager", false);
}

} // namespace Vellum::Gui
