/*
 * Drives the start-up bar from a queue of two tasks, the scene first and then the managers, run
 * one at a time. Update polls the queue and turns the remaining weight into a segment of the bar,
 * within which the running task's own progress moves the fill. A finished queue is only logged;
 * the hand-over begins in the Update that finds the bar at 1. A failed task or StopQueue goes to
 * QueueComplete directly, and that method hands over at most once.
 */
#include "startup/LoadingScreen.h"

#include "common/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/LocalizationService.h"
#include "engine/display/Screen.h"
#include "engine/ui/RectTransform.h"
#include "gui/CGUI.h"
#include "messaging/Broadcaster.h"
#include "messaging/VellumLog.h"
#include "startup/RegisterManagersTask.h"
#include "startup/SceneLoadingTask.h"

namespace Vellum::HyperCasualTemplate::Initialization {

using Vellum::Utils::VellumLog;

float LoadingScreen::GetProgress(int remainingWeight) {
    _queueProgress = static_cast<float>(_maxTaskWeight - remainingWeight);
    // With a total weight of 2 and 1 left, this gives 0.5. A total of zero counts as finished,
    // which also avoids a division by zero.
    _queueProgressNormalized =
        _maxTaskWeight > 0 ? _queueProgress / static_cast<float>(_maxTaskWeight) : 1.0f;
    return _startAt + (1 - _startAt) * _queueProgressNormalized;
}

float LoadingScreen::LoadingProgress() const {
    if (_isLoadingComplete) return 1;
    if (!_queue) return 0;
    return std::max(_queue->ProgressCurrentTasks(), 0.0f);
}

std::string LoadingScreen::LoadingText() const {
    if (!_queue) return "";
    return _queue->LoadingText().value_or("");
}

void LoadingScreen::SizeBackground() {
    auto* background = _background.Get();
    if (!background) return;
    auto* image = background->GetComponent<Engine::Image>();
    if (!image || !image->GetSprite() || image->GetSprite()->height <= 0) return;
    auto& rect = Engine::RectTransformOf(*background);
    const auto& sprite = *image->GetSprite();
    // Full screen height, the picture's own aspect ratio.
    const float width = static_cast<float>(Engine::Screen::Height()) / static_cast<float>(sprite.height) *
                        static_cast<float>(sprite.width);
    // A 1000 by 2000 sprite on a screen 2400 high gives a width of 1200.
    rect.SetSizeDelta({width, rect.SizeDelta().y});
}

void LoadingScreen::SetFill(float value) {
    if (auto* bar = _progressValue.Get()) bar->SetFillAmount(value);
}

float LoadingScreen::Fill() const {
    auto* bar = _progressValue.Get();
    return bar ? bar->FillAmount() : 0.0f;
}

void LoadingScreen::Start() {
    SizeBackground();
    _loadingTextDefaultLocale = LoadingTextDefaultKey;
    _queue = std::make_unique<LoadingQueue>(1, TaskQueueMode::StopOnError);
    _doneToken = _queue->TaskDone.Add([this](const auto& task) { QueueOnTaskDone(task); });
    _queue->Add(std::make_shared<SceneLoadingTask>(_prodSceneName));
    _queue->Add(std::make_shared<RegisterManagersTask>());
    _completeToken = _queue->Complete.Add([this](const auto&) { OnQueueComplete(); });
    _errorToken = _queue->Error.Add([this](const auto& task) { OnQueueError(task); });
    _startAt = 0;
    // Taken after both adds and before the queue starts, while the full weight is still there;
    // GetProgress measures against it.
    _maxTaskWeight = _queue->Weight();
    SetFill(_startAt);
    // Comes last because a task can fail inside this call, and OnQueueError then already moves
    // _queue away.
    _queue->Start();
}

void LoadingScreen::Update() {
    _retiredQueue.reset();
    // Once the queue is empty, GetProgress(0) gives exactly 1 and is written below, so the
    // equality test holds on a later frame.
    if (Fill() == 1.0f) {
        if (!_isLoadingComplete) QueueComplete();
        return;
    }
    // After a failure the queue is gone, so this return also keeps the failure text from being
    // overwritten.
    if (_isLoadingComplete || !_queue) return;
    const float p = _queue->ProgressCurrentTasks();
    // Written back unchanged when no running task reports progress, so the fake animation keeps
    // what it has drawn.
    float show = Fill();
    // Entered on the first frame, as _progressCurrent begins at -1, and again when finished tasks
    // have lowered the weight. Two tasks of weight 1 give the segments 0 to 0.5 and 0.5 to 1, so a
    // scene progress of 0.9 fills the bar to 0.45.
    if (_progressCurrent < GetProgress(_queue->Weight())) {
        _progressCurrent = GetProgress(_queue->Weight());
        _progressNext = GetProgress(_queue->WeightQueued());
        if (p < 0) {
            // A running weight of 1 out of 2 gets half of the total time, 20 of 40.
            const float share = static_cast<float>(_queue->Weight() - _queue->WeightQueued()) /
                                static_cast<float>(std::max(_maxTaskWeight, 1));
            FakeProgressAnimate(_progressCurrent, _progressNext, _fakeProgressAnimationTotalTime * share);
        }
        show = _progressCurrent;
    }
    if (p >= 0)
        SetFill(_progressCurrent + p * (_progressNext - _progressCurrent));
    else
        SetFill(show);
    if (auto* label = _loadingText.Get()) {
        const std::string key = _queue->LoadingText().value_or(_loadingTextDefaultLocale);
        label->SetText(Engine::LocalizationService::Main().GetTranslation(key));
    }
}

void LoadingScreen::FakeProgressAnimate(float from, float to, float duration) {
    _fakeProgressAnimation.Stop();
    _fakeProgressAnimation = StartRoutine(FakeProgress(from, to, duration));
}

Engine::Routine LoadingScreen::FakeProgress(float from, float to, float duration) {
    double elapsed = 0;
    // A duration of 0, as when the queue has run empty, skips the loop and goes straight to the
    // end value.
    while (elapsed < duration) {
        SetFill(from + (to - from) * static_cast<float>(elapsed / duration));
        co_await Engine::Wait::NextFrame();
        elapsed += Engine::Time::DeltaTime();
    }
    SetFill(to);
}

void LoadingScreen::QueueOnTaskDone(const std::shared_ptr<ILoadingTask>& task) {
    VellumLog::Log("QueueOnTaskDone " + task->Name());
}

void LoadingScreen::OnQueueComplete() {
    VellumLog::Log("OnQueueComplete");
}

void LoadingScreen::OnQueueError(const std::shared_ptr<ILoadingTask>& task) {
    // The game goes on with whatever was loaded, but the failure is not passed off as success:
    // it is logged and stays on the loading text until the cover hides it.
    _failureText =
        "Loading failed (" + task->ErrorCode() + ")" + (task->ErrorMsg.empty() ? "" : ": " + task->ErrorMsg);
    Engine::Debug::LogError(_failureText);
    if (auto* label = _loadingText.Get()) label->SetText(_failureText);
    _isLoadingComplete = false;
    QueueComplete();
}

void LoadingScreen::StopQueue() {
    _isLoadingComplete = false;
    if (_queue) {
        // Raises neither Complete nor Error on the queue, so the hand-over has to be called
        // explicitly below.
        _queue->StopImmediately();
        _queue->Clear();
        QueueComplete();
    }
}

void LoadingScreen::Detach() {
    if (!_queue) return;
    _queue->TaskDone.Remove(_doneToken);
    _queue->Complete.Remove(_completeToken);
    _queue->Error.Remove(_errorToken);
}

void LoadingScreen::QueueComplete() {
    _isLoadingComplete = true;
    if (_queue) {
        Detach();
        // A queue report may be running up the stack: the queue goes on the next frame.
        _retiredQueue = std::move(_queue);
    }
    // A full bar, a failure and StopQueue can each lead here; only the first of them hands over.
    if (_handedOver) return;
    _handedOver = true;
    auto gui = Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>();
    // A failed or stopped load can get here before CGUI has registered.
    if (!gui) {
        Engine::Debug::LogError("LoadingScreen: no GUI to hand over to");
        return;
    }
    // The callback captures nothing, so it does not depend on this component still existing.
    gui->DoFadeIn.Execute({1.0f, [] {
                               Vellum::Utils::Broadcaster::Instance().Invoke(
                                   Vellum::Utils::BroadcasterEventCodes::LoadingQueueFinished);
                               if (Engine::SceneManager::SceneCountInBuild() > 0)
                                   if (Engine::Scene* first = Engine::SceneManager::GetSceneByBuildIndex(0))
                                       Engine::SceneManager::UnloadSceneAsync(*first);
                           }});
}

void LoadingScreen::OnDestroy() {
    Detach();
    _fakeProgressAnimation.Stop();
}

} // namespace Vellum::HyperCasualTemplate::Initialization
