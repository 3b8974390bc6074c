#pragma once

#include "common/BaseInfo.h"
#include "common/Infos.h"
#include "common/UpdateProvider.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Debug.h"
#include "engine/reactive/ObservableValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <typeindex>

namespace Quillon::Common {

// Markers a system implements to take per-frame callbacks from the update provider.
struct ISystemWithUpdate {
    virtual ~ISystemWithUpdate() = default;
};
struct ISystemWithFixedUpdate {
    virtual ~ISystemWithFixedUpdate() = default;
};
struct ISystemWithLateUpdate {
    virtual ~ISystemWithLateUpdate() = default;
};

template <class... Ts>
class BaseSystemCore;

// A system over no info classes, and the base of every system: runs its own asynchronous
// enable step and is initialized once it completes. Systems put their start-up in OnCreate,
// OnSystemEnable and OnInfoRegistered and must not declare the engine callbacks themselves.
template <>
class BaseSystemCore<> : public UpdatableBehaviour {
public:
    Engine::SubscriptionBag LifetimeDisposables;
    const Engine::ReadOnlyObservableValue<bool>& Initialized() const { return _initialized; }
    Infos* InfosContainer() const { return _infosContainer.Get(); }

    // Engine steps (the base does the work; subclasses must not replace them).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() final;
    void OnDestroy() override;

    void OnProviderUpdate(float dt) override;
    void OnProviderFixedUpdate() override;
    void OnProviderLateUpdate() override;

    virtual Engine::Awaitable<> OnSystemEnable() { co_return; }
    virtual void OnCreate() {}
    virtual void OnSystemDisable() {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}

protected:
    void OnAttached(const Engine::ComponentTypeInfo& info) override;

    // What each arity adds.
    virtual void TakeClasses() {}
    virtual void ReplayFirstClass() {}
    virtual void ReplayOtherClasses() {}
    virtual void OnNewInfoAdded(const InfoData& /*infoData*/) {}
    // Dispatches a removal to OnInfoRemoved of the matching class (named apart from those
    // overloads so a system overriding one of them hides nothing).
    virtual void DispatchInfoRemoved(const InfoData& /*infoData*/) {}
    virtual void DispatchUpdate(float dt) { OnUpdate(dt); }
    virtual void DispatchFixedUpdate() { OnFixedUpdate(); }

    // An info found in the registry at enable time: delivered now when initialized,
    // otherwise once initialization completes (bound to the info's lifetime bag).
    void Offer(BaseInfoCore<>* info, const std::function<void()>& deliver);
    void DeferUntilInitialized(BaseInfoCore<>* info, std::function<void()> call);
    // Runs one info callback; its error is logged so the other callbacks (and the caller's
    // own work, e.g. the registry subscriptions of an enable) still happen.
    template <class F>
    static void Isolated(F&& call) {
        try {
            call();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }

    Engine::ObservableValue<bool> _initialized{false};
    Engine::Ref<Infos> _infosContainer;

private:
    void Arrival(const InfoData& infoData);
    void Departure(const InfoData& infoData);
    Engine::Awaitable<> EnableRoutine(std::uint64_t enable);

    Engine::SubscriptionBag _enableRoutines; // ended only when the system is destroyed
    // Deliveries held back until initialization, of the current enable only: a disable drops
    // them, so a system hears nothing while disabled and each info once per enable.
    Engine::SubscriptionBag _deferred;
    // Counts enables and disables: an enable step that completes after a later disable or
    // enable does not initialize the system.
    std::uint64_t _enableCount = 0;
};

// The per-class callbacks of a system, one overload per class, all declared in one class:
// a system that overrides the overload of one of its classes then hides nothing, so it needs
// no using-declaration to build warning-free.
//   OnInfoRegistered(T*) — an info of T is available: registered, its scene object active,
//                          the system initialized.
//   OnInfoRemoved(T*)    — an info of T left the registry while the system was enabled and
//                          initialized.
template <class... Ts>
class InfoCallbacks;

#define QB_INFO_CALLBACKS(T)                                                                                 \
    virtual void OnInfoRegistered(T* /*info*/) {}                                                            \
    virtual void OnInfoRemoved(T* /*info*/) {}

template <class A>
class InfoCallbacks<A> {
public:
    virtual ~InfoCallbacks() = default;
    QB_INFO_CALLBACKS(A)
};
template <class A, class B>
class InfoCallbacks<A, B> {
public:
    virtual ~InfoCallbacks() = default;
    QB_INFO_CALLBACKS(A)
    QB_INFO_CALLBACKS(B)
};
template <class A, class B, class C>
class InfoCallbacks<A, B, C> {
public:
    virtual ~InfoCallbacks() = default;
    QB_INFO_CALLBACKS(A)
    QB_INFO_CALLBACKS(B)
    QB_INFO_CALLBACKS(C)
};
template <class A, class B, class C, class D>
class InfoCallbacks<A, B, C, D> {
public:
    virtual ~InfoCallbacks() = default;
    QB_INFO_CALLBACKS(A)
    QB_INFO_CALLBACKS(B)
    QB_INFO_CALLBACKS(C)
    QB_INFO_CALLBACKS(D)
};
template <class A, class B, class C, class D, class E>
class InfoCallbacks<A, B, C, D, E> {
public:
    virtual ~InfoCallbacks() = default;
    QB_INFO_CALLBACKS(A)
    QB_INFO_CALLBACKS(B)
    QB_INFO_CALLBACKS(C)
    QB_INFO_CALLBACKS(D)
    QB_INFO_CALLBACKS(E)
};
#undef QB_INFO_CALLBACKS

// A system over one to five info classes, told of every info of its classes already
// registered when it is enabled (first class before it subscribes to the registry, the
// others after) and of each later registration and removal.
template <class T0, class... Ts>
class BaseSystemCore<T0, Ts...> : public BaseSystemCore<>, public InfoCallbacks<T0, Ts...> {
    static_assert(sizeof...(Ts) <= 4, "a system takes at most five info classes");
    using Callbacks = InfoCallbacks<T0, Ts...>;

public:
    using BaseSystemCore<>::OnUpdate;
    using BaseSystemCore<>::OnFixedUpdate;

    // Per-frame work with the live registry lists, in registration order.
    virtual void OnUpdate(float /*dt*/, InfoList<T0> /*info0LinkedList*/, InfoList<Ts>... /*lists*/) {}
    virtual void OnFixedUpdate(InfoList<T0> /*info0LinkedList*/, InfoList<Ts>... /*lists*/) {}

    std::type_index T0Type() const { return std::type_index(typeid(T0)); }
    InfoList<T0> Info0List() const { return InfoList<T0>(*_lists[0]); }
    template <std::size_t I>
    auto InfoListAt() const {
        using T = std::tuple_element_t<I, std::tuple<T0, Ts...>>;
        return InfoList<T>(*_lists[I]);
    }

protected:
    void OnUpdate(float) final {}
    void OnFixedUpdate() final {}

    void TakeClasses() override {
        Infos* infos = _infosContainer.Get();
        if (!infos) return;
        std::size_t i = 0;
        _lists[i++] = &infos->GetInfosOfType(std::type_index(typeid(T0)));
        ((_lists[i++] = &infos->GetInfosOfType(std::type_index(typeid(Ts)))), ...);
    }
    void ReplayFirstClass() override { Replay<T0>(0); }
    void ReplayOtherClasses() override {
        std::size_t i = 1;
        (Replay<Ts>(i++), ...);
    }
    void OnNewInfoAdded(const InfoData& infoData) override {
        DeliverIfMatch<T0>(infoData);
        (DeliverIfMatch<Ts>(infoData), ...);
    }
    void DispatchInfoRemoved(const InfoData& infoData) override {
        RemoveIfMatch<T0>(infoData);
        (RemoveIfMatch<Ts>(infoData), ...);
    }
    void DispatchUpdate(float dt) override { Call(dt, std::index_sequence_for<T0, Ts...>{}); }
    void DispatchFixedUpdate() override { CallFixed(std::index_sequence_for<T0, Ts...>{}); }

private:
    static bool ActiveInHierarchy(BaseInfoCore<>* info) { return info->GetGameObject().ActiveInHierarchy(); }

    template <class T>
    void Replay(std::size_t index) {
        if (!_lists[index]) return;
        // A snapshot: a delivery may register or remove infos of the same class.
        std::vector<Engine::Ref<BaseInfoCore<>>> infos(_lists[index]->begin(), _lists[index]->end());
        for (auto& ref : infos) {
            BaseInfoCore<>* info = ref.Get();
            if (!info) continue;
            Offer(info, [this, ref] {
                if (BaseInfoCore<>* live = ref.Get())
                    Isolated([&] { static_cast<Callbacks*>(this)->OnInfoRegistered(static_cast<T*>(live)); });
            });
        }
    }
    template <class T>
    void DeliverIfMatch(const InfoData& d) {
        if (d.Type == std::type_index(typeid(T)) && ActiveInHierarchy(d.Info))
            Isolated([&] { static_cast<Callbacks*>(this)->OnInfoRegistered(static_cast<T*>(d.Info)); });
    }
    template <class T>
    void RemoveIfMatch(const InfoData& d) {
        if (d.Type == std::type_index(typeid(T)))
            Isolated([&] { static_cast<Callbacks*>(this)->OnInfoRemoved(static_cast<T*>(d.Info)); });
    }
    template <std::size_t... I>
    void Call(float dt, std::index_sequence<I...>) {
        if ((... && _lists[I])) OnUpdate(dt, InfoListAt<I>()...);
    }
    template <std::size_t... I>
    void CallFixed(std::index_sequence<I...>) {
        if ((... && _lists[I])) OnFixedUpdate(InfoListAt<I>()...);
    }

    std::array<InfoLinkedList*, 1 + sizeof...(Ts)> _lists{};
};

template <class... Ts>
class BaseSystem : public BaseSystemCore<Ts...> {};

} // namespace Quillon::Common
