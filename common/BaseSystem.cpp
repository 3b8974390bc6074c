/*
 * Holds back a system's callbacks until its asynchronous enable step has finished. Enabling starts
 * the step, offers the infos already registered and subscribes to later ones. While _initialized
 * is false, arrivals wait in DeferUntilInitialized, whereas removals and frame calls are dropped.
 * Disabling discards what still waits and raises _enableCount, which outdates a running step.
 */
#include "common/BaseSystem.h"

#include "engine/core/Debug.h"

namespace Quillon::Common {

void BaseSystemCore<>::OnAttached(const Engine::ComponentTypeInfo& info) {
    using namespace Engine;
    for (Callback cb : {CbAwake, CbStart, CbOnEnable, CbOnDisable, CbOnDestroy, CbUpdate, CbFixedUpdate}) {
        if (info.DeclaredOwn & cb) {
            std::string name = info.Name;
            for (std::size_t p; (p = name.find("::")) != std::string::npos;)
                name.replace(p, 2, ".");
            Debug::LogError("[BaseSystem]: Prohibited method declared! BaseSystem = " + name +
                            "; methodName = " + CallbackName(cb));
        }
    }
}

void BaseSystemCore<>::Awake() {
    if (dynamic_cast<ISystemWithUpdate*>(this)) SubscribeUpdate();
    if (dynamic_cast<ISystemWithFixedUpdate*>(this)) SubscribeFixedUpdate();
    if (dynamic_cast<ISystemWithLateUpdate*>(this)) SubscribeLateUpdate();
    OnCreate();
    // OnCreate has already run, so it sees no registry yet. TakeClasses reads the pointer set
    // here; without it the class lists stay null.
    _infosContainer = Singleton<Infos>::Instance();
    TakeClasses();
}

void BaseSystemCore<>::OnEnable() {
    // A disable leaves the flag as it was, so it must drop to false before the new step can raise
    // it.
    _initialized.SetValue(false);
    EnableRoutine(++_enableCount).AddTo(_enableRoutines);
    ReplayFirstClass();
    if (Infos* infos = _infosContainer.Get()) {
        LifetimeDisposables.Add(infos->NewInfoAdded.Subscribe([this](const InfoData& d) { Arrival(d); }));
        LifetimeDisposables.Add(infos->InfoRemoved.Subscribe([this](const InfoData& d) { Departure(d); }));
    }
    ReplayOtherClasses();
}

void BaseSystemCore<>::OnDisable() {
    ++_enableCount;
    _deferred.Clear();
    // Isolated logs an exception from the hook, so the bag below is still cleared.
    Isolated([this] { OnSystemDisable(); });
    LifetimeDisposables.Clear();
}

void BaseSystemCore<>::OnDestroy() {
    _enableRoutines.Dispose();
    UpdatableBehaviour::OnDestroy();
}

Engine::Awaitable<> BaseSystemCore<>::EnableRoutine(std::uint64_t enable) {
    co_await OnSystemEnable();
    // The first enable makes the count 1 and a disable makes it 2; a step finishing after that
    // finds 1 != 2 and leaves the flag alone.
    if (enable == _enableCount) _initialized.SetValue(true);
}

void BaseSystemCore<>::Offer(BaseInfoCore<>* info, const std::function<void()>& deliver) {
    if (!info->GetGameObject().ActiveInHierarchy()) return;
    if (_initialized.Value()) {
        deliver();
        return;
    }
    // The info may be gone or inactive once the step ends, so both are checked again.
    Engine::Ref<BaseInfoCore<>> ref(info);
    DeferUntilInitialized(info, [ref, deliver] {
        if (BaseInfoCore<>* live = ref.Get(); live && live->GetGameObject().ActiveInHierarchy()) deliver();
    });
}

void BaseSystemCore<>::DeferUntilInitialized(BaseInfoCore<>* info, std::function<void()> call) {
    auto wait =
        _initialized.AsStream().Where([](const bool& v) { return v; }).First().Subscribe([call](bool) {
            call();
        });
    // Ends with the info (disabled before delivery) or with this enable of the system.
    info->LifetimeDisposables.Add(wait);
    _deferred.Add(wait);
}

void BaseSystemCore<>::Arrival(const InfoData& infoData) {
    if (_initialized.Value()) {
        OnNewInfoAdded(infoData);
        return;
    }
    // The deferred call runs after this reference may have ended, so it keeps a copy.
    const InfoData copy = infoData;
    DeferUntilInitialized(infoData.Info, [this, copy] { OnNewInfoAdded(copy); });
}

void BaseSystemCore<>::Departure(const InfoData& infoData) {
    if (!_initialized.Value()) return;
    DispatchInfoRemoved(infoData);
}

void BaseSystemCore<>::OnProviderUpdate(float dt) {
    if (_initialized.Value()) DispatchUpdate(dt);
}
void BaseSystemCore<>::OnProviderFixedUpdate() {
    if (_initialized.Value()) DispatchFixedUpdate();
}
void BaseSystemCore<>::OnProviderLateUpdate() {
    if (_initialized.Value()) OnLateUpdate();
}

} // namespace Quillon::Common
