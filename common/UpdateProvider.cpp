/*
 * Runs the per-frame callbacks of many objects from one provider component, which Instance finds
 * or creates on demand. Subscribing and unsubscribing swap in a changed copy of a list, while the
 * engine's callbacks walk the copy they took hold of at their start. UpdatableBehaviour sits on
 * top: it builds its keys from itself and its own handlers, and drops its subscriptions when
 * destroyed.
 */
#include "common/UpdateProvider.h"

#include "engine/core/Debug.h"
#include "messaging/VellumLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quillon::Common {

namespace {
Engine::Ref<UpdateProvider> g_curMgr;
void FrameworkLogError(const std::string& message) { Vellum::Utils::VellumLog::LogError(message); }
} // namespace

UpdateProvider* UpdateProvider::Instance() {
    if (UpdateProvider* current = g_curMgr.Get()) return current;
    UpdateProvider* provider = Engine::GameObject::FindObjectOfType<UpdateProvider>();
    // A provider placed in a scene is reported but still adopted, so there is no second one beside
    // it.
    if (provider) {
        FrameworkLogError("Dont create UpdateProvider manually");
    } else {
        provider = Engine::GameObject::Create("UpdateProvider")->AddComponent<UpdateProvider>();
    }
    g_curMgr = provider;
    Engine::GameObject::DontDestroyOnLoad(&provider->GetGameObject());
    // The flag starts false, so IsAlive answers true only after Instance has taken the provider
    // on.
    provider->_alive = true;
    return provider;
}

bool UpdateProvider::IsAlive() {
    UpdateProvider* current = g_curMgr.Get();
    return current && current->_alive;
}

template <class F>
void UpdateProvider::Add(List<F>& list, Key key, F fn) {
    auto next = list ? std::make_shared<std::vector<std::pair<Key, F>>>(*list)
                     : std::make_shared<std::vector<std::pair<Key, F>>>();
    // The first callback under a key wins: a repeat leaves the list untouched and drops the new
    // function.
    for (const auto& entry : *next)
        if (entry.first == key) return;
    next->emplace_back(key, std::move(fn));
    list = std::move(next);
}

template <class F>
void UpdateProvider::Remove(List<F>& list, const Key& key) {
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].first == key) {
            // Works on a copy because a dispatch may be walking the current vector. With A and B
            // subscribed, removing A during a dispatch stores {B}, while that dispatch still walks
            // {A, B}.
            auto next = std::make_shared<std::vector<std::pair<Key, F>>>(*list);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list = std::move(next);
            return;
        }
    }
}

void UpdateProvider::SubscribeUpdate(Key key, std::function<void(float)> callback) {
    Add(_onUpdate, key, std::move(callback));
}
void UpdateProvider::SubscribeFixedUpdate(Key key, std::function<void()> callback) {
    Add(_onFixedUpdate, key, std::move(callback));
}
void UpdateProvider::SubscribeLateUpdate(Key key, std::function<void()> callback) {
    Add(_onLateUpdate, key, std::move(callback));
}
void UpdateProvider::UnSubscribeUpdate(const Key& key) {
    Remove(_onUpdate, key);
}
void UpdateProvider::UnSubscribeFixedUpdate(const Key& key) {
    Remove(_onFixedUpdate, key);
}
void UpdateProvider::UnSubscribeLateUpdate(const Key& key) {
    Remove(_onLateUpdate, key);
}

void UpdateProvider::Update() {
    // Holding the shared pointer keeps this vector alive even if a callback replaces the list.
    auto snapshot = _onUpdate;
    if (!snapshot) return;
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    for (const auto& entry : *snapshot)
        entry.second(dt);
}

void UpdateProvider::FixedUpdate() {
    auto snapshot = _onFixedUpdate;
    if (!snapshot) return;
    for (const auto& entry : *snapshot)
        entry.second();
}

void UpdateProvider::LateUpdate() {
    auto snapshot = _onLateUpdate;
    if (!snapshot) return;
    for (const auto& entry : *snapshot)
        entry.second();
}

void UpdatableBehaviour::SubscribeUpdate() {
    // The key must be built from the same object and member pointer as in UnsubscribeUpdate, or
    // the entry would not be found again.
    UpdateProvider::Instance()->SubscribeUpdate(
        UpdateProvider::KeyOf(this, &UpdatableBehaviour::OnProviderUpdate),
        [this](float dt) { OnProviderUpdate(dt); });
}
void UpdatableBehaviour::SubscribeFixedUpdate() {
    UpdateProvider::Instance()->SubscribeFixedUpdate(
        UpdateProvider::KeyOf(this, &UpdatableBehaviour::OnProviderFixedUpdate),
        [this] { OnProviderFixedUpdate(); });
}
void UpdatableBehaviour::SubscribeLateUpdate() {
    UpdateProvider::Instance()->SubscribeLateUpdate(
        UpdateProvider::KeyOf(this, &UpdatableBehaviour::OnProviderLateUpdate),
        [this] { OnProviderLateUpdate(); });
}
void UpdatableBehaviour::UnsubscribeUpdate() {
    // Asked first because Instance would create a new provider just to remove nothing from it.
    if (UpdateProvider::IsAlive())
        UpdateProvider::Instance()->UnSubscribeUpdate(
            UpdateProvider::KeyOf(this, &UpdatableBehaviour::OnProviderUpdate));
}
void UpdatableBehaviour::UnsubscribeFixedUpdate() {
    if (UpdateProvider::IsAlive())
        UpdateProvider::Instance()->UnSubscribeFixedUpdate(
            UpdateProvider::KeyOf(this, &UpdatableBehaviour::OnProviderFixedUpdate));
}
void UpdatableBehaviour::UnsubscribeLateUpdate() {
    if (UpdateProvider::IsAlive())
        UpdateProvider::Instance()->UnSubscribeLateUpdate(
            UpdateProvider::KeyOf(this, &UpdatableBehaviour::OnProviderLateUpdate));
}
// Removing a key that was not subscribed does nothing, so all three calls are made regardless. A
// derived class that overrides this must call it, since the stored callbacks hold a plain pointer
// to this object.
void UpdatableBehaviour::OnDestroy() {
    UnsubscribeUpdate();
    UnsubscribeFixedUpdate();
    UnsubscribeLateUpdate();
}

} // namespace Quillon::Common
