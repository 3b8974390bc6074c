/*
 * Starts an additive scene load, watches it every frame to release the activation, and reports the
 * outcome through Complete or Error. A load that can't begin is reported from inside Start itself.
 */
#include "startup/SceneLoadingTask.h"

#include "engine/reactive/Stream.h"

#include <stdexcept>

namespace Vellum::HyperCasualTemplate::Initialization {

void SceneLoadingTask::Start() {
    try {
        _asyncLoader =
            Engine::SceneManager::LoadSceneAsync(_loadingSceneName, Engine::LoadSceneMode::Additive);
    } catch (const std::invalid_argument&) {
        _asyncLoader = nullptr; // not a scene of the build: a failed load, reported as one
    }
    if (!_asyncLoader) {
        // Set before the report, because listeners read ErrorMsg while Error runs.
        ErrorMsg = "Can't load scene: " + _loadingSceneName;
        Error(Self());
        return;
    }
    _asyncLoader->SetAllowSceneActivation(false);
    // Held weakly so that the subscription, which the task itself owns, does not keep the task
    // alive.
    std::weak_ptr<ILoadingTask> weak = weak_from_this();
    _completed = _asyncLoader->Completed().Subscribe([weak](const Engine::Unit&) {
        if (auto self = weak.lock()) static_cast<SceneLoadingTask&>(*self).OnSceneLoaded();
    });
    _lifetimeDisposables.Add(Engine::Rx::EveryUpdate().Subscribe([this](long) {
        if (_asyncLoader->IsDone()) {
            _lifetimeDisposables.Clear();
            return;
        }
        // The comparison is exact: activation is released only on a frame where Progress returns
        // this very value.
        if (_asyncLoader->Progress() == 0.9f) _asyncLoader->SetAllowSceneActivation(true);
    }));
}

void SceneLoadingTask::OnSceneLoaded() {
    auto self = Self(); // the reports below may drop the last other owner
    _completed = {};
    if (_asyncLoader && _asyncLoader->IsDone()) {
        Complete(self);
    } else {
        ErrorMsg = "Can't load scene: " + _loadingSceneName;
        Error(self);
    }
    _lifetimeDisposables.Clear();
}

} // namespace Vellum::HyperCasualTemplate::Initialization
