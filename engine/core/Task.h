#pragma once

// The machinery shared by frame routines and awaitables: a coroutine's shared state, the
// adapter that parks it on a wait, and the waits themselves.

#include "engine/reactive/FrameScheduler.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"
#include "engine/reactive/Stream.h"
#include "engine/reactive/SubscriberList.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Engine {

// Raised in whoever awaits an operation that was cancelled.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The awaited operation was cancelled") {}
};

namespace Detail {

// Lives as long as the coroutine frame or any owner of it. Waits hold it weakly, so a wait
// that fires after its coroutine was cancelled does nothing.
class TaskState : public std::enable_shared_from_this<TaskState> {
public:
    std::coroutine_handle<> handle; // empty once the frame is destroyed
    bool running = false;
    bool done = false;
    bool cancelled = false;
    bool cancelRequested = false; // cancelled while running: finish at the next suspension
    bool detached = false;        // nobody owns the frame: it frees itself when it ends
    bool errorObserved = false;
    std::exception_ptr error;
    Subscription pendingWait;
    SubscriberList<Unit> ended; // raised once, when the coroutine completes or is cancelled

    // Continues the coroutine after its wait fired.
    void Resume();
    // Ends the coroutine without resuming it. When called from inside the coroutine itself,
    // it ends at its next suspension.
    void Cancel();
    // Called by the suspension adapter once the coroutine is parked on a wait.
    void Parked();
    void Finish(); // final suspension
    void ReportUnobservedError();
    void DestroyFrame();

    std::function<void()> Resumer() {
        return [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->Resume();
        };
    }
    bool Ended() const { return done || cancelled; }
};

// Wraps a wait so the task's bookkeeping happens around every suspension.
template <class W>
struct Suspension {
    Suspension(W w, TaskState* s) : wait(std::move(w)), state(s) {}
    W wait;
    TaskState* state;

    bool await_ready() { return wait.Ready(); }
    bool await_suspend(std::coroutine_handle<>) {
        auto self = state->shared_from_this();
        if (!wait.Register(*self)) return false; // satisfied while registering: go on at once
        self->Parked();
        return true;
    }
    decltype(auto) await_resume() { return wait.Result(); }
};

struct FinalAwaiter {
    explicit FinalAwaiter(TaskState* s) : state(s) {}
    TaskState* state;
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept { state->Finish(); }
    void await_resume() noexcept {}
};

} // namespace Detail

// ---- Waits -----------------------------------------------------------------------------
// Each wait has a constructor of its own: g++ 12 destroys a braced aggregate that is the
// operand of co_await twice, which a user-declared constructor avoids.

namespace Wait {

// Resumes on the first frame on which `seconds` of game time (scaled) have passed.
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool Ready() const { return false; }
    bool Register(Detail::TaskState& s) {
        s.pendingWait = GetFrameScheduler().After(seconds, false, s.Resumer());
        return true;
    }
    void Result() {}
};

// Resumes once `seconds` of unscaled time have passed (ignores the time scale).
struct RealSeconds {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    bool Ready() const { return false; }
    bool Register(Detail::TaskState& s) {
        s.pendingWait = GetFrameScheduler().After(seconds, true, s.Resumer());
        return true;
    }
    void Result() {}
};

struct NextFrame {
    NextFrame() {}
    bool Ready() const { return false; }
    bool Register(Detail::TaskState& s) {
        s.pendingWait = GetFrameScheduler().After(0.0, true, s.Resumer());
        return true;
    }
    void Result() {}
};

// Resumes at the end of the current frame (after rendering).
struct EndOfFrame {
    EndOfFrame() {}
    bool Ready() const { return false; }
    bool Register(Detail::TaskState& s) {
        s.pendingWait = GetFrameScheduler().EveryFrame(FramePhase::EndOfFrame, s.Resumer());
        return true;
    }
    void Result() {}
};

// Goes on at once when the condition already holds; otherwise checks it once per frame.
struct Until {
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool Ready() const { return condition(); }
    bool Register(Detail::TaskState& s) {
        s.pendingWait =
            GetFrameScheduler().EveryFrame(FramePhase::Routines, [c = condition, r = s.Resumer()] {
                if (c()) r();
            });
        return true;
    }
    void Result() {}
};

inline Until While(std::function<bool()> condition) {
    return Until{[c = std::move(condition)] { return !c(); }};
}

// The first value of a stream. A stream that yields synchronously (an already registered
// contract, an observable value) does not suspend at all; otherwise the coroutine resumes
// inside the emission, before the emitter's next subscriber is called.
template <class T>
struct FirstValue {
    explicit FirstValue(Stream<T> s) : stream(std::move(s)) {}
    Stream<T> stream;
    std::optional<T> value;
    bool emptyCompletion = false;

    bool Ready() const { return false; }
    bool Register(Detail::TaskState& s) {
        struct Flags {
            bool registering = true;
            bool fired = false;
        };
        auto flags = std::make_shared<Flags>();
        auto resume = s.Resumer();
        auto sub = stream.First().Subscribe(Observer<T>{[this, flags, resume](const T& v) {
                                                            if (flags->fired) return;
                                                            flags->fired = true;
                                                            value = v;
                                                            if (!flags->registering) resume();
                                                        },
                                                        [this, flags, resume] {
                                                            if (flags->fired) return;
                                                            flags->fired = true;
                                                            emptyCompletion = true;
                                                            if (!flags->registering) resume();
                                                        }});
        flags->registering = false;
        if (flags->fired) {
            sub.Dispose();
            return false;
        }
        s.pendingWait = sub;
        return true;
    }
    T Result() {
        if (emptyCompletion) throw std::runtime_error("The awaited stream completed without a value");
        return std::move(*value);
    }
};

} // namespace Wait

namespace Detail {

// Turns whatever is awaited into a wait.
template <class W>
requires requires(W w, TaskState& s) {
    w.Ready();
    w.Register(s);
    w.Result();
}
W&& ToWait(W&& wait) {
    return std::forward<W>(wait);
}
template <class T>
Wait::FirstValue<T> ToWait(Stream<T> stream) {
    return Wait::FirstValue<T>(std::move(stream));
}
template <class T>
Wait::FirstValue<T> ToWait(Signal<T>& signal) {
    return Wait::FirstValue<T>(signal.AsStream());
}
template <class T>
Wait::FirstValue<T> ToWait(const ReadOnlyObservableValue<T>& value) {
    return Wait::FirstValue<T>(value.AsStream());
}

struct PromiseBase {
    std::shared_ptr<TaskState> state = std::make_shared<TaskState>();

    FinalAwaiter final_suspend() noexcept { return FinalAwaiter(state.get()); }
    void unhandled_exception() { state->error = std::current_exception(); }

    template <class X>
    auto await_transform(X&& awaited) {
        using W = std::decay_t<decltype(ToWait(std::forward<X>(awaited)))>;
        return Suspension<W>(ToWait(std::forward<X>(awaited)), state.get());
    }
};

} // namespace Detail

} // namespace Engine
