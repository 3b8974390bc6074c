#pragma once

#include "engine/core/SceneManager.h"
#include "engine/reactive/Disposable.h"
#include "startup/ILoadingTask.h"

#include <memory>
#include <string>

namespace Vellum::HyperCasualTemplate::Initialization {

// Loads a scene next to the loading scene, holding its activation until the engine reports
// it ready (progress 0.9).
class SceneLoadingTask : public ILoadingTask {
public:
    explicit SceneLoadingTask(std::string loadingSceneName)
        : _loadingSceneName(std::move(loadingSceneName)) {}

    int Weight() const override { return 1; }
    std::string ErrorCode() const override { return "SLT"; }
    float Progress() const override { return _asyncLoader ? _asyncLoader->Progress() : 0.0f; }
    std::optional<std::string> LoadingText() const override { return "STR_LOADING_SCENE"; }
    std::string Name() const override { return "SceneLoadingTask"; }

    void Start() override;
    // Ends the per-frame watch; the engine's load itself goes on and still reports here.
    void Stop() override { _lifetimeDisposables.Clear(); }

private:
    void OnSceneLoaded();

    std::string _loadingSceneName;
    std::shared_ptr<Engine::AsyncOperation> _asyncLoader;
    Engine::SubscriptionBag _lifetimeDisposables;
    Engine::Subscription _completed;
};

} // namespace Vellum::HyperCasualTemplate::Initialization
