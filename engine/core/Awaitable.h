#pragma once

#include "engine/core/Task.h"
#include "engine/reactive/Disposable.h"

#include <optional>
#include <type_traits>

namespace Engine {

template <class T = void>
class Awaitable;

namespace Detail {

template <class T>
struct AwaitablePromise : PromiseBase {
    std::optional<T> value;
    AwaitablePromise() { state->running = true; } // awaitables start eagerly
    Awaitable<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct AwaitablePromise<void> : PromiseBase {
    AwaitablePromise() { state->running = true; }
    Awaitable<void> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    void return_void() {}
};

} // namespace Detail

// An asynchronous operation on the main loop, written as a coroutine. It starts at once and
// runs synchronously up to its first wait that is not already satisfied.
//
// The object owns the operation: destroying it (or Cancel) ends the operation, which then
// never resumes. Forget() lets it run on its own; AddTo(bag) lets it run until the bag is
// cleared. An error of an operation nobody awaits is reported to the engine log.
template <class T>
class [[nodiscard]] Awaitable {
public:
    using promise_type = Detail::AwaitablePromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Awaitable() = default;
    Awaitable(Awaitable&& other) noexcept : _state(std::move(other._state)) {}
    Awaitable& operator=(Awaitable&& other) noexcept {
        if (this != &other) {
            Release();
            _state = std::move(other._state);
        }
        return *this;
    }
    ~Awaitable() { Release(); }

    bool IsValid() const { return _state != nullptr; }
    bool IsDone() const { return _state && _state->done; }
    bool IsCancelled() const { return _state && _state->cancelled; }
    bool IsFaulted() const { return _state && _state->done && _state->error; }
    bool IsPending() const { return _state && !_state->Ended(); }

    void Cancel() {
        if (_state) _state->Cancel();
    }

    // Lets the operation run without an owner; its frame is freed when it ends.
    void Forget() {
        if (!_state) return;
        auto state = std::move(_state);
        state->detached = true;
        if (state->done) {
            state->ReportUnobservedError();
            state->DestroyFrame();
        }
    }

    // Runs on until `bag` is cleared, which cancels it if it has not ended by then.
    void AddTo(SubscriptionBag& bag) {
        std::weak_ptr<Detail::TaskState> weak = _state;
        Forget();
        bag.Add(Subscription::FromAction([weak] {
            if (auto s = weak.lock()) s->Cancel();
        }));
    }

    // The result of a finished operation (rethrows its error).
    decltype(auto) Result() {
        if (!_state || !_state->done) throw std::logic_error("The operation has not finished");
        if (_state->error) {
            _state->errorObserved = true;
            std::rethrow_exception(_state->error);
        }
        if constexpr (!std::is_void_v<T>) return std::move(*Promise().value);
    }

    // Awaiting another awaitable from a coroutine.
    struct Wait {
        Awaitable* target;
        bool Ready() const { return target->_state && target->_state->Ended(); }
        bool Register(Detail::TaskState& s) {
            s.pendingWait = target->_state->ended.Add([r = s.Resumer()](const Unit&) { r(); });
            return true;
        }
        decltype(auto) Result() {
            if (!target->_state || target->_state->cancelled) throw OperationCanceled();
            return target->Result();
        }
    };
    friend Wait ToWait(Awaitable& a) { return Wait{&a}; }
    friend Wait ToWait(Awaitable&& a) { return Wait{&a}; }

    // The shared state, for engine code that watches an operation.
    const std::shared_ptr<Detail::TaskState>& State() const { return _state; }

private:
    friend promise_type;
    explicit Awaitable(std::shared_ptr<Detail::TaskState> state) : _state(std::move(state)) {}

    promise_type& Promise() { return Handle::from_address(_state->handle.address()).promise(); }

    void Release() {
        if (!_state) return;
        auto state = std::move(_state);
        if (state->done) {
            state->ReportUnobservedError();
            state->DestroyFrame();
        } else if (state->running) {
            // Dropped from inside its own code: let it end at its next suspension.
            state->detached = true;
            state->cancelRequested = true;
        } else {
            state->Cancel();
        }
    }

    std::shared_ptr<Detail::TaskState> _state;
};

namespace Detail {
template <class T>
Awaitable<T> AwaitablePromise<T>::get_return_object() {
    state->handle = std::coroutine_handle<AwaitablePromise<T>>::from_promise(*this);
    return Awaitable<T>(state);
}
inline Awaitable<void> AwaitablePromise<void>::get_return_object() {
    state->handle = std::coroutine_handle<AwaitablePromise<void>>::from_promise(*this);
    return Awaitable<void>(state);
}
} // namespace Detail

// An operation that has already completed.
inline Awaitable<> CompletedAwaitable() {
    co_return;
}

} // namespace Engine
