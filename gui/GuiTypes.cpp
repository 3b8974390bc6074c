#include "engine/animation/Animation.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"
#include "gui/BackButtonListener.h"
#include "gui/Canvases.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"
#include "gui/Modal.h"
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
    RegisterOnce<Engine::Animation>(registry, "Engine.Animation", false);

    RegisterOnce<UI::UICanvasGroupBase>(registry, "Vellum.UI.UICanvasGroupBase", true);
    RegisterOnce<Utils::GentleAnimation>(registry, "Vellum.Utils.GentleAnimation", false);
    RegisterOnce<GuiPopupTweener>(registry, "Vellum.Gui.GuiPopupTweener", false);
    RegisterOnce<GuiController>(registry, "Vellum.Gui.GuiController", true);
    RegisterOnce<Modal>(registry, "Vellum.Gui.Modal", true);
    RegisterOnce<BackButtonListener>(registry, "Vellum.Gui.BackButtonListener", false);
    RegisterOnce<Canvases::StaticCanvas>(registry, "Vellum.Gui.Canvases.StaticCanvas", true);
    RegisterOnce<GuiManager>(registry, "Vellum.Gui.GuiManager", false);
}

} // namespace Vellum::Gui
