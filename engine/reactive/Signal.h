#pragma once

#include "engine/reactive/Stream.h"
#include "engine/reactive/SubscriberList.h"

namespace Engine {

// A command stream: Execute notifies every subscriber synchronously, in subscription order.
template <class T = Unit>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[gnu::always_inline]] inline void Execute(const T& value) { _subscribers.Dispatch(value); }
    [[gnu::always_inline]] inline void Execute() requires std::is_same_v<T, Unit> {
        _subscribers.Dispatch(Unit{});
    }

    template <class F>
    Subscription Subscribe(F&& handler) {
        return _subscribers.Add(Detail::AdaptHandler<T>(std::forward<F>(handler)));
    }

    // A stream view; the signal must outlive its subscriptions' emissions (subscriptions
    // themselves may outlive it safely).
    Stream<T> AsStream() {
        return Stream<T>([this](Observer<T> o) { return _subscribers.Add([o](const T& v) { o.Next(v); }); });
    }
    operator Stream<T>() { return AsStream(); }

    std::size_t SubscriberCount() const { return _subscribers.Count(); }
    void Clear() { _subscribers.Clear(); }

private:
    SubscriberList<T> _subscribers;
};

} // namespace Engine
