#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Anything whose lifetime can be ended explicitly: subscriptions, registrations, pending waits.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// A handle that ends one subscription when disposed. Copies share the same underlying
// disposable; disposing twice does nothing the second time.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<IDisposable> target) : _target(std::move(target)) {}

    // Runs `action` once, on the first Dispose.
    static Subscription FromAction(std::function<void()> action);

    void Dispose() {
        if (auto target = std::move(_target)) target->Dispose();
    }
    explicit operator bool() const { return _target != nullptr; }
    const std::shared_ptr<IDisposable>& Target() const { return _target; }

    // Hands the subscription to `bag`, which disposes it when cleared. Returns a copy.
    Subscription AddTo(class SubscriptionBag& bag) const;

private:
    std::shared_ptr<IDisposable> _target;
};

// Holds subscriptions. Clear() ends and drops them all and the bag stays usable; Dispose()
// does the same and from then on disposes anything added at once. Destroying the bag ends
// what it holds, so callbacks bound to an owner cannot outlive it.
class SubscriptionBag : public IDisposable {
public:
    SubscriptionBag() = default;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() override { Clear(); }

    void Add(Subscription subscription);
    void Add(std::function<void()> onClear) { Add(Subscription::FromAction(std::move(onClear))); }
    void Clear();
    void Dispose() override;
    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
    bool _disposed = false;
};

} // namespace Engine
