#pragma once

#include "common/Contract.h"

#include <memory>
#include <string_view>

namespace Quillon::Common {

// Contract look-ups from a component or a scene object; managers take their own contract
// with Get<CMyContract>(this, "").
struct ContractExtension {
    template <class T>
    static std::shared_ptr<T> Get(const Engine::Component* component, std::string_view identifier = "") {
        return Contract<T>::Get(component, identifier);
    }
    template <class T>
    static std::shared_ptr<T> Get(const Engine::GameObject* gameObject, std::string_view identifier = "") {
        return Contract<T>::Get(gameObject, identifier);
    }
    template <class T>
    static std::shared_ptr<T> TryGet(const Engine::Component* component, std::string_view identifier = "") {
        return Contract<T>::TryGet(component, identifier);
    }
    template <class T>
    static std::shared_ptr<T> TryGet(const Engine::GameObject* gameObject, std::string_view identifier = "") {
        return Contract<T>::TryGet(gameObject, identifier);
    }
};

// Ties a disposable to the lifetime of a contract's target.
struct IDisposableExtension {
    // When the target is a scene object, `disposable` is disposed when that object is
    // destroyed; otherwise (or without a contract) it is disposed at once.
    static Engine::Subscription AddTo(Engine::Subscription disposable, const Contract<>* contract);
};

// A reaction to the values of a stream.
template <class T>
class Scenario {
public:
    virtual ~Scenario() = default;
    virtual void Run(T args) = 0;
};

// Subscribes `scenario`'s Run to every value of `stream`.
template <class T>
Engine::Subscription SubscribeScenario(const Engine::Stream<T>& stream,
                                       std::shared_ptr<Scenario<T>> scenario) {
    return stream.Subscribe([scenario](const T& value) { scenario->Run(value); });
}

// Disposes what it holds when its scene object is destroyed.
class DestroyTrigger : public Engine::Component {
public:
    ~DestroyTrigger() override { _onDestroy.Dispose(); }
    void OnDestroy() override { _onDestroy.Clear(); }
    void Add(Engine::Subscription s) { _onDestroy.Add(std::move(s)); }

private:
    Engine::SubscriptionBag _onDestroy;
};

} // namespace Quillon::Common
