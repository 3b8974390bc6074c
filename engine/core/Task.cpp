#include "engine/core/Task.h"

#include "engine/core/Debug.h"

namespace Engine::Detail {

void TaskState::Resume() {
    if (!handle || Ended() || running) return;
    auto self = shared_from_this();
    auto wait = std::move(pendingWait);
    wait.Dispose();
    running = true;
    handle.resume();
}

void TaskState::Parked() {
    running = false;
    if (!cancelRequested) return;
    // Cancelled from inside its own code: the frame can go now that it is suspended.
    auto self = shared_from_this();
    cancelled = true;
    pendingWait.Dispose();
    DestroyFrame();
    ended.Dispatch(Unit{});
}

void TaskState::Cancel() {
    if (Ended()) return;
    auto self = shared_from_this();
    pendingWait.Dispose();
    if (running) {
        cancelRequested = true;
        return;
    }
    cancelled = true;
    DestroyFrame();
    ended.Dispatch(Unit{});
}

void TaskState::Finish() {
    auto self = shared_from_this();
    running = false;
    done = true;
    // Whoever waits for this task may resume inline here and destroy this frame.
    ended.Dispatch(Unit{});
    if (detached && handle) {
        ReportUnobservedError();
        DestroyFrame();
    }
}

void TaskState::ReportUnobservedError() {
    if (error && !errorObserved) {
        errorObserved = true;
        Debug::LogException(error);
    }
}

void TaskState::DestroyFrame() {
    if (!handle) return;
    auto frame = handle;
    handle = nullptr;
    frame.destroy();
}

} // namespace Engine::Detail
