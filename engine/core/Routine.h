#pragma once

#include "engine/core/Task.h"

namespace Engine {

class Routine;

namespace Detail {
struct RoutinePromise : PromiseBase {
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; } // runs when started
    void return_void() {}
};
} // namespace Detail

// A frame routine: a coroutine that runs on a component and waits a frame, a time, a
// condition, the end of the frame or another routine between its steps. It does nothing
// until started with Component::StartRoutine, whose call runs its first step at once. It
// stops when its component is disabled or destroyed, or through its handle.
class [[nodiscard]] Routine {
public:
    using promise_type = Detail::RoutinePromise;

    Routine(Routine&& other) noexcept : _state(std::move(other._state)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        // Never started: nothing ran, so nothing to report.
        if (_state) _state->Cancel();
    }

    std::shared_ptr<Detail::TaskState> Release() { return std::move(_state); }

private:
    friend promise_type;
    explicit Routine(std::shared_ptr<Detail::TaskState> state) : _state(std::move(state)) {}
    std::shared_ptr<Detail::TaskState> _state;
};

// Refers to a started routine. Awaiting it from another routine or awaitable waits until it
// has ended, by finishing or by being stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<Detail::TaskState> state) : _state(std::move(state)) {}

    bool IsRunning() const {
        auto s = _state.lock();
        return s && !s->Ended();
    }
    void Stop() {
        if (auto s = _state.lock()) s->Cancel();
    }

    struct Wait {
        std::weak_ptr<Detail::TaskState> target;
        bool Ready() const {
            auto s = target.lock();
            return !s || s->Ended();
        }
        bool Register(Detail::TaskState& waiter) {
            auto s = target.lock();
            waiter.pendingWait = s->ended.Add([r = waiter.Resumer()](const Unit&) { r(); });
            return true;
        }
        void Result() {}
    };
    friend Wait ToWait(const RoutineHandle& h) { return Wait{h._state}; }

private:
    std::weak_ptr<Detail::TaskState> _state;
};

inline Routine Detail::RoutinePromise::get_return_object() {
    state->handle = std::coroutine_handle<RoutinePromise>::from_promise(*this);
    return Routine(state);
}

} // namespace Engine
