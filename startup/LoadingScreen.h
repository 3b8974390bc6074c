#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "startup/LoadingQueue.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Initialization {

// The first scene's component: runs the start-up loading queue, draws its progress bar and
// status text, and when the bar is full fades the GUI cover in, broadcasts that loading has
// finished and unloads its own scene.
class LoadingScreen : public Engine::Component {
public:
    static constexpr float FakeProgressAnimationTotalTime = 40.0f;
    static constexpr const char* LoadingTextDefaultKey = "STR_LOADING_DEFAULT";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // 1 once loading is complete; else the running tasks' progress (at least 0).
    float LoadingProgress() const;
    std::string LoadingText() const;
    // Abandons loading and hands over at once.
    void StopQueue();

    const LoadingQueue* Queue() const { return _queue.get(); }
    bool IsLoadingComplete() const { return _isLoadingComplete; }
    // The failed task's code and message, once a task has failed.
    const std::string& FailureText() const { return _failureText; }

    static void Describe(Engine::TypeBuilder<LoadingScreen>& t);

    // Editor-set.
    std::string _prodSceneName = "Game";
    Engine::Ref<Engine::GameObject> _background;
    Engine::Ref<Engine::Image> _progressValue;
    Engine::Ref<Engine::Text> _loadingText;

private:
    float GetProgress(int remainingWeight);
    void FakeProgressAnimate(float from, float to, float duration);
    Engine::Routine FakeProgress(float from, float to, float duration);
    void SizeBackground();
    void SetFill(float value);
    float Fill() const;
    void QueueOnTaskDone(const std::shared_ptr<ILoadingTask>& task);
    void OnQueueComplete();
    void OnQueueError(const std::shared_ptr<ILoadingTask>& task);
    void QueueComplete();
    void Detach();

    float _fakeProgressAnimationTotalTime = FakeProgressAnimationTotalTime;
    std::unique_ptr<LoadingQueue> _queue;
    std::unique_ptr<LoadingQueue> _retiredQueue;
    int _maxTaskWeight = 0;
    float _startAt = 0;
    float _queueProgress = 0;
    float _queueProgressNormalized = 0;
    float _progressCurrent = -1;
    float _progressNext = 0;
    std::string _loadingTextDefaultLocale = LoadingTextDefaultKey;
    bool _isLoadingComplete = false;
    bool _handedOver = false;
    Engine::RoutineHandle _fakeProgressAnimation;
    std::string _failureText;
    TaskCallback<std::shared_ptr<ILoadingTask>>::Token _doneToken = 0, _completeToken = 0, _errorToken = 0;
};

} // namespace Vellum::HyperCasualTemplate::Initialization
