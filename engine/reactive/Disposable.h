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

// A handle that ends one subscription when disposed, or when its last copy goes away (so a
// callback can never outlive the code that kept its handle). Copies share the same underlying
// disposable; disposing twice does nothing the second time. Keep the handle (or hand it to a
// SubscriptionBag) for as long as the subscription should last. Every function returning one
// must have its result kept: a discarded handle would end the subscription at once.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<IDisposable> target)
        : _holder(target ? std::make_shared<Holder>(std::move(target)) : nullptr) {}

    // Runs `action` once, on the first Dispose.
    static Subscription FromAction(std::function<void()> action);

    void Dispose() {
        if (auto holder = std::move(_holder)) holder->Dispose();
    }
    explicit operator bool() const { return _holder && _holder->target; }

    // Hands the subscription to `bag`, which disposes it when cleared.
    void AddTo(class SubscriptionBag& bag) const;

private:
    struct Holder {
        explicit Holder(std::shared_ptr<IDisposable> t) : target(std::move(t)) {}
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder() { Dispose(); }
        void Dispose() {
            if (auto t = std::move(target)) t->Dispose();
        }
        std::shared_ptr<IDisposable> target;
    };
    std::shared_ptr<Holder> _holder;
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
