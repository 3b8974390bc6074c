#pragma once

#include "engine/reactive/Stream.h"
#include "engine/reactive/SubscriberList.h"

namespace Engine {

// The read side of an observable value: the current value, and a subscription that receives
// the current value at once and then every change.
template <class T>
class ReadOnlyObservableValue {
public:
    ReadOnlyObservableValue(const ReadOnlyObservableValue&) = delete;
    ReadOnlyObservableValue& operator=(const ReadOnlyObservableValue&) = delete;

    const T& Value() const { return _value; }

    template <class F>
    Subscription Subscribe(F&& handler) const {
        // One handler object serves the first call and the later ones, so stateful handlers
        // see every value; it is in the list before the first call, so a value set from inside
        // that call reaches it too.
        auto fn = std::make_shared<std::function<void(const T&)>>(
            Detail::AdaptHandler<T>(std::forward<F>(handler)));
        auto sub = _subscribers.Add([fn](const T& v) { (*fn)(v); });
        T current = _value;
        (*fn)(current);
        return sub;
    }

    // Like Subscribe, but without the current value: only later changes.
    template <class F>
    Subscription SubscribeChanges(F&& handler) const {
        return _subscribers.Add(Detail::AdaptHandler<T>(std::forward<F>(handler)));
    }

    Stream<T> AsStream() const {
        return Stream<T>([this](Observer<T> o) { return Subscribe([o](const T& v) { o.Next(v); }); });
    }
    operator Stream<T>() const { return AsStream(); }

    std::size_t SubscriberCount() const { return _subscribers.Count(); }

protected:
    ReadOnlyObservableValue() = default;
    explicit ReadOnlyObservableValue(T initial) : _value(std::move(initial)) {}

    void Publish() {
        // Subscribers receive the value this notification was raised with, even when one of
        // them sets a newer value (which notifies everyone at once, nested).
        T raised = _value;
        _subscribers.Dispatch(raised);
    }

    T _value{};
    mutable SubscriberList<T> _subscribers;
};

// A value holder: setting an equal value notifies nobody; a forced set notifies everyone.
template <class T>
class ObservableValue : public ReadOnlyObservableValue<T> {
public:
    ObservableValue() = default;
    explicit ObservableValue(T initial) : ReadOnlyObservableValue<T>(std::move(initial)) {}

    void SetValue(T value) {
        if (this->_value == value) return;
        this->_value = std::move(value);
        this->Publish();
    }
    void SetValueAndForceNotify(T value) {
        this->_value = std::move(value);
        this->Publish();
    }
    ObservableValue& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
};

} // namespace Engine
