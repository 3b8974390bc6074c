#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Methods.h"
#include "engine/core/RunState.h"
#include "engine/data/Resources.h"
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
#include "gui/GuiPool.h"
#include "gui/MessageElement.h"
#include "gui/Modal.h"
#include "gui/ScreenMessage.h"
#include "ui_effects/GentleAnimation.h"
#include "ui_effects/UICanvasGroupBase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Vellum::Gui {

namespace {
template <class T>
void RegisterComponent(Engine::TypeRegistry& registry, const char* name, bool ui) {
    auto builder = registry.RegisterOnce<T>(name);
    if (builder && ui) builder->PrepareObject([](Engine::GameObject& o) { Engine::RectTransformOf(o); });
}

// Animator controllers are shared documents: each file is read once per run (a new run may
// have a new resource root, or changed files).
struct ControllerCache {
    std::map<std::string, std::shared_ptr<const Engine::AnimatorController>> byFile;
};
std::shared_ptr<const Engine::AnimatorController> LoadController(const std::string& path) {
    auto& cache = Engine::RunState<ControllerCache>().byFile;
    const std::filesystem::path file = Engine::Resources::Root() / path;
    auto& slot = cache[file.string()];
    if (!slot) slot = Engine::AnimatorController::FromFile(file);
    return slot;
}
} // namespace

void RegisterGuiTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterServiceTypes(registry);
    registry.RegisterOnce<GuiController::AnimationType>(
        "Vellum.Gui.GuiController.AnimationType",
        {{"None", GuiController::AnimationType::None},
         {"Animator", GuiController::AnimationType::Animator},
         {"GentleAnimation", GuiController::AnimationType::GentleAnimation},
         {"CrossFade", GuiController::AnimationType::CrossFade},
         {"PopupTweener", GuiController::AnimationType::PopupTweener}});
    // The UI components GUI content is built from, with their authored settings.
    Engine::RegisterUiTypes(registry);
    RegisterComponent<Engine::Animation>(registry, "Engine.Animation", false);
    registry.RegisterOnce<Engine::AnimatorUpdateMode>(
        "Engine.AnimatorUpdateMode", {{"Normal", Engine::AnimatorUpdateMode::Normal},
                                      {"UnscaledTime", Engine::AnimatorUpdateMode::UnscaledTime}});
    if (auto t = registry.RegisterOnce<Engine::Animator>("Engine.Animator"))
        t->Property("updateMode", &Engine::Animator::UpdateMode, &Engine::Animator::SetUpdateMode)
            .Property<std::string>(
                "controller",
                [](const Engine::Animator& a) {
                    return a.Controller() ? a.Controller()->SourceName() : std::string();
                },
                [](Engine::Animator& a, std::string path) {
                    a.SetController(path.empty() ? nullptr : LoadController(path));
                });

    RegisterComponent<UI::UICanvasGroupBase>(registry, "Vellum.UI.UICanvasGroupBase", true);
    RegisterComponent<Utils::GentleAnimation>(registry, "Vellum.Utils.GentleAnimation", false);
    RegisterComponent<GuiPopupTweener>(registry, "Vellum.Gui.GuiPopupTweener", false);
    RegisterComponent<GuiController>(registry, "Vellum.Gui.GuiController", true);
    RegisterComponent<Modal>(registry, "Vellum.Gui.Modal", true);
    RegisterComponent<BackButtonListener>(registry, "Vellum.Gui.BackButtonListener", false);
    RegisterComponent<Canvases::StaticCanvas>(registry, "Vellum.Gui.Canvases.StaticCanvas", true);
    RegisterComponent<Canvases::DynamicCanvas>(registry, "Vellum.Gui.Canvases.DynamicCanvas", true);
    RegisterComponent<GuiPool::PoolComponent>(registry, "Vellum.Gui.GuiPool.PoolComponent", false);
    RegisterComponent<MessageElement>(registry, "Vellum.Gui.MessageElement", true);
    RegisterComponent<ConnectingIcon>(registry, "Vellum.Gui.ConnectingIcon", true);
    RegisterComponent<ConnectionElement>(registry, "Vellum.Gui.ConnectionElement", true);
    if (auto t = registry.RegisterOnce<Controllers::ScreenMessage>("Vellum.Gui.Controllers.ScreenMessage")) {
        t->PrepareObject([](Engine::GameObject& o) { Engine::RectTransformOf(o); });
        Engine::Methods::Register<MessageElement>("Kill", &MessageElement::Kill);
    }
    RegisterComponent<GuiManager>(registry, "Vellum.Gui.GuiManager", false);
}

} // namespace Vellum::Gui
