#pragma once

#include "common/Infos.h"
#include "engine/core/Awaitable.h"
#include "engine/reactive/Disposable.h"

namespace Quillon::Common {

// Base of every info: a component whose enabled period is held in LifetimeDisposables
// (cleared when it is disabled), including work systems defer until they are ready.
template <>
class BaseInfoCore<void> : public Engine::Component {
public:
    Engine::SubscriptionBag LifetimeDisposables;
};

// An info of class T: registered in the Infos registry while it is enabled and its own
// asynchronous enable step (OnInfoEnable) has completed. Derived infos put their start-up in
// OnCreate and OnInfoEnable and must not declare the engine callbacks themselves.
template <class T>
class BaseInfoCore : public BaseInfoCore<void> {
public:
    void Awake() override {
        infos = Singleton<Infos>::Instance();
        OnCreate();
    }
    void Start() override {}
    void OnEnable() override { RegisterWhenReady().AddTo(LifetimeDisposables); }
    void OnDisable() override {
        LifetimeDisposables.Clear(); // cancels a pending registration and deferred system calls
        if (Infos* registry = infos.Get()) registry->RemoveInfo<T>(static_cast<T*>(this), _nodeInContainer);
    }
    void OnDestroy() override {}

    // The info's own asynchronous enable step; it is registered when this completes.
    virtual Engine::Awaitable<> OnInfoEnable() { co_return; }
    // Runs once, when the component is created.
    virtual void OnCreate() {}

    // The live registry list of T.
    static InfoList<T> GetAllInfos() {
        Infos* registry = Singleton<Infos>::Instance();
        if (!registry) throw std::logic_error("The info registry is gone");
        return registry->GetInfosOfType<T>();
    }

    bool IsRegistered() const { return _nodeInContainer.has_value(); }

protected:
    void OnAttached(const Engine::ComponentTypeInfo& info) override {
        using namespace Engine;
        for (Callback cb :
             {CbAwake, CbStart, CbOnEnable, CbOnDisable, CbOnDestroy, CbUpdate, CbFixedUpdate}) {
            if (info.DeclaredOwn & cb)
                Debug::LogError("[BaseInfo]: Prohibited method declared! BaseInfo = " +
                                DottedName(info.Name) + "; methodName = " + CallbackName(cb));
        }
    }

    Engine::Ref<Infos> infos;
    InfoNode _nodeInContainer;

private:
    Engine::Awaitable<> RegisterWhenReady() {
        co_await OnInfoEnable();
        if (Infos* registry = infos.Get()) registry->AddInfo<T>(static_cast<T*>(this), _nodeInContainer);
    }
};

template <class T = void>
class BaseInfo;

// An info without registration: a component with a lifetime bag.
template <>
class BaseInfo<void> : public BaseInfoCore<void> {};

// The public base of the game's infos.
template <class T>
class BaseInfo : public BaseInfoCore<T> {};

} // namespace Quillon::Common
