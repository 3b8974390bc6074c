#pragma once

#include "engine/core/Component.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Quillon::Common {

// Forwards the engine's three per-frame callbacks to everyone who subscribed, from one
// component that lives for the whole run. Each list is replaced as a whole when it changes,
// so a dispatch walks the list as it was when it began: a subscriber added meanwhile is first
// called by the next dispatch, one removed meanwhile is still called by this one.
class UpdateProvider : public Engine::Component {
public:
    // Identifies a callback: the same object and the same operation make an equal callback.
    struct Key {
        const void* target = nullptr;
        std::array<unsigned char, 16> operation{};
        bool operator==(const Key&) const = default;
    };
    template <class T, class M>
    static Key KeyOf(const T* target, M method) {
        static_assert(sizeof(M) <= 16, "unexpected member pointer size");
        Key key{target, {}};
        std::memcpy(key.operation.data(), &method, sizeof(M));
        return key;
    }

    static UpdateProvider* Instance();
    static bool IsAlive();

    void SubscribeUpdate(Key key, std::function<void(float)> callback);
    void SubscribeFixedUpdate(Key key, std::function<void()> callback);
    void SubscribeLateUpdate(Key key, std::function<void()> callback);
    void UnSubscribeUpdate(const Key& key);
    void UnSubscribeFixedUpdate(const Key& key);
    void UnSubscribeLateUpdate(const Key& key);

    std::size_t UpdateCount() const { return _onUpdate ? _onUpdate->size() : 0; }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override { _alive = false; }
    void OnApplicationQuit() override { _alive = false; }

private:
    template <class F>
    using List = std::shared_ptr<const std::vector<std::pair<Key, F>>>;

    template <class F>
    static void Add(List<F>& list, Key key, F fn);
    template <class F>
    static void Remove(List<F>& list, const Key& key);

    bool _alive = false;
    List<std::function<void(float)>> _onUpdate;
    List<std::function<void()>> _onFixedUpdate;
    List<std::function<void()>> _onLateUpdate;
};

// A component that takes its per-frame callbacks from the update provider instead of the
// engine. It unsubscribes all three when destroyed; enabling and disabling change nothing.
class UpdatableBehaviour : public Engine::Component {
public:
    virtual void OnProviderUpdate(float dt) = 0;
    virtual void OnProviderFixedUpdate() = 0;
    virtual void OnProviderLateUpdate() = 0;
    void OnDestroy() override;

protected:
    void SubscribeUpdate();
    void SubscribeFixedUpdate();
    void SubscribeLateUpdate();
    void UnsubscribeUpdate();
    void UnsubscribeFixedUpdate();
    void UnsubscribeLateUpdate();
};

} // namespace Quillon::Common
