/*
 * Push streams: a Stream wraps a function that takes an Observer and returns the Subscription that
 * ends the flow. An operator copies its source into a new stream and nothing runs until Subscribe,
 * which calls up the chain to the source, while values and completion come back down through the
 * wrapped observers. Counters, last values and timers are made inside that subscribe call and held
 * by shared pointer, so subscribers do not share them. Whatever depends on time or frames goes
 * through GetFrameScheduler. A source may emit before its Subscribe has returned, which is what
 * Take is built around.
 */
#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/reactive/Unit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Engine {

template <class T>
struct Observer {
    // Either callback may be empty: Next and Completed then do nothing, so operators can hand
    // OnCompleted on without checking it.
    std::function<void(const T&)> OnNext;
    std::function<void()> OnCompleted;

    void Next(const T& value) const {
        if (OnNext) OnNext(value);
    }
    void Completed() const {
        if (OnCompleted) OnCompleted();
    }
};

namespace Detail {
// Lets a stream of Unit take handlers without arguments.
template <class T, class F>
std::function<void(const T&)> AdaptHandler(F&& f) {
    // The form with a value is tried first, so a handler callable both ways receives the value.
    if constexpr (std::is_invocable_v<F&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<F&>, "handler must take the stream's value or nothing");
        // The value is dropped here; mutable lets a handler that changes its own captures be
        // called.
        return [g = std::forward<F>(f)](const T&) mutable { g(); };
    }
}

// Shared by operators that end their upstream subscription from inside its own emission:
// the upstream handle may not have been returned yet, so the end is remembered.
struct Link {
    Subscription upstream;
    bool done = false;
    void End() {
        done = true;
        upstream.Dispose();
    }
    // Runs once the upstream Subscribe has returned. Return(5).Take(1) emits within that call: End
    // has by then set done and disposed a still empty handle, so the real one is disposed here
    // instead of being stored.
    void Attach(Subscription s) {
        if (done)
            s.Dispose();
        else
            upstream = std::move(s);
    }
};
} // namespace Detail

// A source of values to subscribe to. Cold: each subscriber runs the source anew.
template <class T>
class Stream {
public:
    using ValueType = T;
    using SubscribeFn = std::function<Subscription(Observer<T>)>;

    Stream() = default; // never emits, never completes
    explicit Stream(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

    Subscription Subscribe(Observer<T> observer) const {
        // A default-constructed stream has no function to call; calling an empty std::function
        // would throw.
        if (!_subscribe) return Subscription();
        return _subscribe(std::move(observer));
    }
    template <class F>
    Subscription Subscribe(F&& onNext) const {
        // An Observer argument goes to the overload above, since a non-template wins an equal
        // match. With a null OnCompleted the end of the stream passes unnoticed.
        return Subscribe(Observer<T>{Detail::AdaptHandler<T>(std::forward<F>(onNext)), nullptr});
    }
    template <class F, class C>
    Subscription Subscribe(F&& onNext, C&& onCompleted) const {
        return Subscribe(Observer<T>{Detail::AdaptHandler<T>(std::forward<F>(onNext)),
                                     std::function<void()>(std::forward<C>(onCompleted))});
    }

    Stream<T> Where(std::function<bool(const T&)> predicate) const {
        // The new stream holds a copy of its source, so a chain keeps working after the
        // temporaries it was built from are gone.
        auto self = *this;
        return Stream<T>([self, predicate](Observer<T> o) {
            return self.Subscribe(Observer<T>{[o, predicate](const T& v) {
                                                  if (predicate(v)) o.Next(v);
                                              },
                                              o.OnCompleted});
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Stream<U> Select(F selector) const {
        auto self = *this;
        return Stream<U>([self, selector](Observer<U> o) {
            // The observer's lambda holds its own copy of the selector, so a counter kept by value
            // in it starts from the same state for each subscription.
            return self.Subscribe(
                Observer<T>{[o, selector](const T& v) mutable { o.Next(selector(v)); }, o.OnCompleted});
        });
    }

    Stream<Unit> AsUnit() const {
        return Select([](const T&) { return Unit{}; });
    }

    // The first `count` values, then completion; the upstream subscription ends at once.
    Stream<T> Take(int count) const {
        auto self = *this;
        return Stream<T>([self, count](Observer<T> o) {
            // Nothing is asked for, so the source is not subscribed to at all and its side effects
            // do not happen.
            if (count <= 0) {
                o.Completed();
                return Subscription();
            }
            auto link = std::make_shared<Detail::Link>();
            auto left = std::make_shared<int>(count);
            auto sub = self.Subscribe(Observer<T>{[o, link, left](const T& v) {
                                                      if (link->done) return;
                                                      // Take(2) counts left from 2 to 1 to 0 and ends
                                                      // upstream at 0, before the last value goes out.
                                                      // Anything that value's handler sets off upstream
                                                      // then meets the done check above and is dropped.
                                                      if (--*left == 0) link->End();
                                                      o.Next(v);
                                                      if (*left == 0) o.Completed();
                                                  },
                                                  [o, link] {
                                                      // Once the count is reached or the subscription is
                                                      // disposed, a completion from upstream is no longer
                                                      // passed on.
                                                      if (link->done) return;
                                                      link->done = true;
                                                      o.Completed();
                                                  }});
            link->Attach(sub);
            // Disposing goes through the link rather than straight to sub, so done is set too and
            // a value still on its way is dropped.
            return Subscription::FromAction([link] { link->End(); });
        });
    }
    Stream<T> First() const { return Take(1); }

    Stream<T> Skip(int count) const {
        auto self = *this;
        return Stream<T>([self, count](Observer<T> o) {
            auto left = std::make_shared<int>(count);
            return self.Subscribe(Observer<T>{[o, left](const T& v) {
                                                  // Skip(2) over 5, 6, 7 passes only 7. A count of 0
                                                  // or less passes everything, and completion is
                                                  // forwarded even when fewer values came than were to
                                                  // be skipped.
                                                  if (*left > 0) {
                                                      --*left;
                                                      return;
                                                  }
                                                  o.Next(v);
                                              },
                                              o.OnCompleted});
        });
    }

    Stream<T> DistinctUntilChanged() const {
        auto self = *this;
        return Stream<T>([self](Observer<T> o) {
            // Empty until the first value, which therefore passes whatever it is. The sequence 1,
            // 1, 2, 1 comes out as 1, 2, 1, because only the previous value is compared.
            auto last = std::make_shared<std::optional<T>>();
            return self.Subscribe(Observer<T>{[o, last](const T& v) {
                                                  if (*last && **last == v) return;
                                                  *last = v;
                                                  o.Next(v);
                                              },
                                              o.OnCompleted});
        });
    }

    // Each value is passed on `seconds` later (game or unscaled clock), from the main loop. A
    // value that arrives inside a physics step (a physics-step stream) on the game clock is
    // passed on inside a later physics step, so it still reads the step's frame time. A timer
    // is let go once it has fired.
    Stream<T> Delay(double seconds, bool unscaled = false) const {
        auto self = *this;
        return Stream<T>([self, seconds, unscaled](Observer<T> o) {
            struct Pending {
                std::unordered_map<std::uint64_t, Subscription> timers;
                std::uint64_t next = 0;
            };
            auto pending = std::make_shared<Pending>();
            // The shared pointer goes into the returned handle's action; the scheduling code and
            // the timer callbacks hold weak ones. Strong ones would let the timers stored in
            // Pending keep Pending itself alive.
            std::weak_ptr<Pending> weak = pending;
            auto schedule = [weak, seconds, unscaled](std::function<void()> deliver) {
                auto p = weak.lock();
                if (!p) return;
                const std::uint64_t id = p->next++;
                auto fire = [weak, id, deliver = std::move(deliver)] {
                    // The timer removes its own entry before delivering, so a handler that
                    // disposes the delayed stream finds only timers that are still waiting.
                    if (auto q = weak.lock()) q->timers.erase(id);
                    deliver();
                };
                IFrameScheduler& scheduler = GetFrameScheduler();
                // Only the scaled clock is tied to physics steps: an unscaled delay uses After
                // even when the value arrives inside a step.
                p->timers.emplace(id, !unscaled && scheduler.InFixedStep()
                                          ? scheduler.AfterFixedStep(seconds, std::move(fire))
                                          : scheduler.After(seconds, unscaled, std::move(fire)));
            };
            // Completion takes the same delay as the values; passed on directly it would overtake
            // those still waiting. Each value is copied into its timer because the reference ends
            // with the emission.
            auto sub =
                self.Subscribe(Observer<T>{[o, schedule](const T& v) { schedule([o, v] { o.Next(v); }); },
                                           [o, schedule] { schedule([o] { o.Completed(); }); }});
            return Subscription::FromAction([sub, pending]() mutable {
                sub.Dispose();
                // Upstream has been disposed first, so it starts no new timers. Moving the map out
                // means the loop walks a local copy that no callback can change through pending.
                auto timers = std::move(pending->timers);
                pending->timers.clear();
                for (auto& entry : timers)
                    entry.second.Dispose();
            });
        });
    }

    // Passes a value on, then ignores values until `seconds` have passed on the chosen clock.
    Stream<T> ThrottleFirst(double seconds, bool unscaled = false) const {
        auto self = *this;
        return Stream<T>([self, seconds, unscaled](Observer<T> o) {
            auto openAt = std::make_shared<std::optional<double>>();
            return self.Subscribe(Observer<T>{[o, openAt, seconds, unscaled](const T& v) {
                                                  const double now = GetFrameScheduler().Now(unscaled);
                                                  // With 0.5 seconds, a value at 1.0 passes and sets
                                                  // openAt to 1.5; one at 1.2 is dropped without
                                                  // extending the wait, and one at 1.5 passes because
                                                  // the comparison is strict.
                                                  if (*openAt && now < **openAt) return;
                                                  *openAt = now + seconds;
                                                  o.Next(v);
                                              },
                                              o.OnCompleted});
        });
    }

private:
    SubscribeFn _subscribe;
};

namespace Rx {

template <class T>
Stream<T> Return(T value) {
    // Both calls happen inside Subscribe, before the caller has a handle, so there is nothing left
    // to dispose.
    return Stream<T>([value](Observer<T> o) {
        o.Next(value);
        o.Completed();
        return Subscription();
    });
}

template <class T>
Stream<T> Never() {
    return Stream<T>();
}

// A value (the frame count) in the given phase of every frame.
inline Stream<long> EveryFrame(FramePhase phase) {
    return Stream<long>([phase](Observer<long> o) {
        // The count is read when the callback runs, so each emission carries the number of its own
        // frame.
        return GetFrameScheduler().EveryFrame(phase, [o] { o.Next(GetFrameScheduler().FrameCount()); });
    });
}
inline Stream<long> EveryUpdate() {
    return EveryFrame(FramePhase::Update);
}
inline Stream<long> EveryFixedUpdate() {
    return EveryFrame(FramePhase::FixedUpdate);
}
inline Stream<long> EveryLateUpdate() {
    return EveryFrame(FramePhase::LateUpdate);
}
inline Stream<long> EveryEndOfFrame() {
    return EveryFrame(FramePhase::EndOfFrame);
}

// One value after `seconds`, then completion.
inline Stream<Unit> Timer(double seconds, bool unscaled = false) {
    return Stream<Unit>([seconds, unscaled](Observer<Unit> o) {
        return GetFrameScheduler().After(seconds, unscaled, [o] {
            o.Next(Unit{});
            o.Completed();
        });
    });
}

// A value (the tick number, from 0) every `seconds`, never completing.
inline Stream<long> Interval(double seconds, bool unscaled = false) {
    return Stream<long>([seconds, unscaled](Observer<long> o) {
        struct State {
            Subscription pending;
            long tick = 0;
            bool stopped = false;
        };
        auto state = std::make_shared<State>();
        auto schedule = std::make_shared<std::function<void()>>();
        // The stored function reaches itself through a weak pointer, as a strong one would keep it
        // alive for good. The returned handle's action owns it; once that is gone, the lock fails
        // and no further tick is scheduled.
        std::weak_ptr<std::function<void()>> weakSchedule = schedule;
        *schedule = [o, state, seconds, unscaled, weakSchedule] {
            state->pending = GetFrameScheduler().After(seconds, unscaled, [o, state, weakSchedule] {
                // A handler may dispose the interval during its own tick, after which one more
                // timer can still be scheduled below. This check ends the chain there without
                // emitting.
                if (state->stopped) return;
                // The tick number advances before the handler runs, and the next wait is requested
                // only after it returns.
                o.Next(state->tick++);
                if (auto again = weakSchedule.lock()) (*again)();
            });
        };
        (*schedule)();
        return Subscription::FromAction([state, schedule] {
            state->stopped = true;
            state->pending.Dispose();
        });
    });
}

// Watches a value once per frame (late in the frame) and emits it when it changes; the
// current value is emitted on subscribe.
template <class F, class V = std::decay_t<std::invoke_result_t<F&>>>
Stream<V> EveryValueChanged(F getter) {
    return Stream<V>([getter](Observer<V> o) mutable {
        // The getter is read and its value emitted inside Subscribe, before the frame callback is
        // registered.
        auto last = std::make_shared<V>(getter());
        o.Next(*last);
        return GetFrameScheduler().EveryFrame(FramePhase::LateUpdate, [o, last, getter]() mutable {
            V now = getter();
            // Only the values at the checks count: one that goes from 1 to 2 and back to 1 between
            // two checks emits nothing.
            if (now == *last) return;
            *last = now;
            o.Next(now);
        });
    });
}

} // namespace Rx

} // namespace Engine
