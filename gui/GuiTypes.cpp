/*
 * Makes the GUI framework's types known to a type registry under fixed text names. One function
 * does the work: service types and the animation enum come first, then the engine's UI and
 * animation types, then the framework's own components through a small helper that picks one of
 * two registration routes. The names are literals independent of the C++ identifiers, so renaming
 * a class does not change the name it is registered under.
 */
#include "gui/GuiTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Methods.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/UiTypes.h"
#include "gui/BackButtonListener.h"
#include "gui/Canvases.h"
#include "gui/ConnectingIcon.h"
#include "gui/ConnectionElement.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"
#include "gui/GuiPlacement.h"
#include "gui/GuiPool.h"
#include "gui/MainButtonListener.h"
#include "gui/MessageElement.h"
#include "gui/Modal.h"
#include "gui/ScreenMessage.h"
#include "ui_effects/GentleAnimation.h"
#include "ui_effects/UICanvasGroupBase.h"

namespace Vellum::Gui {

namespace {
// True for `ui` goes through Engine::RegisterUiComponent, false straight to the registry's
// RegisterOnce. The result is dropped either way, so a type with follow-up work that depends on it
// has to call the engine function itself, as ScreenMessage does below.
template <class T>
void RegisterComponent(Engine::TypeRegistry& registry, const char* name, bool ui) {
    if (ui)
        Engine::RegisterUiComponent<T>(registry, name);
    else
        registry.RegisterOnce<T>(name);
}

} // namespace

void RegisterGuiTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterServiceTypes(registry);
    // Each enumerator is paired by hand with its text. One added to AnimationType needs a pair
    // here too, since nothing derives the list from the enum.
    registry.RegisterOnce<GuiController::AnimationType>(
        "Vellum.Gui.GuiController.AnimationType",
        {{"None", GuiController::AnimationType::None},
         {"Animator", GuiController::AnimationType::Animator},
         {"GentleAnimation", GuiController::AnimationType::GentleAnimation},
         {"CrossFade", GuiController::AnimationType::CrossFade},
         {"PopupTweener", GuiController::AnimationType::PopupTweener}});
    // The UI components GUI content is built from, with their authored settings.
    Engine::RegisterUiTypes(registry);
    Engine::RegisterAnimationTypes(registry);

    RegisterComponent<UI::UICanvasGroupBase>(registry, "Vellum.UI.UICanvasGroupBase", true);
    RegisterComponent<Utils::GentleAnimation>(registry, "Vellum.Utils.GentleAnimation", false);
    RegisterComponent<GuiPopupTweener>(registry, "Vellum.Gui.GuiPopupTweener", false);
    RegisterComponent<GuiController>(registry, "Vellum.Gui.GuiController", true);
    RegisterComponent<Modal>(registry, "Vellum.Gui.Modal", true);
    RegisterComponent<AuthoredPlacement>(registry, "Vellum.Gui.AuthoredPlacement", true);
    RegisterComponent<BackButtonListener>(registry, "Vellum.Gui.BackButtonListener", false);
    RegisterComponent<MainButtonListener>(registry, "Vellum.Gui.MainButtonListener", false);
    RegisterComponent<Canvases::StaticCanvas>(registry, "Vellum.Gui.Canvases.StaticCanvas", true);
    RegisterComponent<Canvases::DynamicCanvas>(registry, "Vellum.Gui.Canvases.DynamicCanvas", true);
    RegisterComponent<GuiPool::PoolComponent>(registry, "Vellum.Gui.GuiPool.PoolComponent", false);
    RegisterComponent<MessageElement>(registry, "Vellum.Gui.MessageElement", true);
    RegisterComponent<ConnectingIcon>(registry, "Vellum.Gui.ConnectingIcon", true);
    RegisterComponent<ConnectionElement>(registry, "Vellum.Gui.ConnectionElement", true);
    // Called directly because its result guards the next step: Kill is registered only when this
    // returns true. Methods::Register is not given this registry, so the condition is what ties
    // the two together.
    if (Engine::RegisterUiComponent<Controllers::ScreenMessage>(registry,
                                                                "Vellum.Gui.Controllers.ScreenMessage"))
        Engine::Methods::Register<MessageElement>("Kill", &MessageElement::Kill);
    RegisterComponent<GuiManager>(registry, "Vellum.Gui.GuiManager", false);
}

} // namespace Vellum::Gui
