#include "engine/reactive/Disposable.h"

namespace Engine {

namespace {
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : _action(std::move(action)) {}
    void Dispose() override {
        if (auto action = std::move(_action)) {
            _action = nullptr;
            action();
        }
    }

private:
    std::function<void()> _action;
};
} // namespace

Subscription Subscription::FromAction(std::function<void()> action) {
    return Subscription(std::make_shared<ActionDisposable>(std::move(action)));
}

void Subscription::AddTo(SubscriptionBag& bag) const {
    bag.Add(*this);
}

void SubscriptionBag::Add(Subscription subscription) {
    if (!subscription) return;
    if (_disposed) {
        subscription.Dispose();
        return;
    }
    _items.push_back(std::move(subscription));
}

void SubscriptionBag::Clear() {
    // Disposing may add to or clear this bag again; work on a detached list. What is added
    // while clearing stays in the bag.
    std::vector<Subscription> items;
    items.swap(_items);
    for (auto& item : items)
        item.Dispose();
}

void SubscriptionBag::Dispose() {
    _disposed = true;
    Clear();
}

} // namespace Engine
