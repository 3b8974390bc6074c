#pragma once

#include "common/Container.h"
#include "engine/core/Debug.h"
#include "engine/reactive/Disposable.h"

#include <functional>
#include <memory>
#include <typeinfo>

namespace Quillon::Common {

// How a manager component publishes its own contract: Publish fills it (the manager sets the
// contract's values to itself) and registers it in a container; Withdraw unregisters it and
// clears those values again, so nobody reaches a manager that is gone. Managers call Publish
// when they start, and Withdraw when they are destroyed — or when disabled, for contracts that
// leave with their manager's enable. Destroying the publication withdraws too.
//
//   _publication.Publish(Modules::All(), _contract, [this, c = _contract](bool on) {
//       c->QualityManager.SetValue(on ? this : nullptr);
//   });
class ModulePublication {
public:
    ModulePublication() = default;
    ModulePublication(const ModulePublication&) = delete;
    ModulePublication& operator=(const ModulePublication&) = delete;
    ~ModulePublication() { Withdraw(); }

    // `fill(true)` points the contract at its manager; `fill(false)` clears it. Publishing
    // again while published does nothing. Another contract standing under the same class
    // stays: the error is logged and this one is not registered (but is filled).
    template <class C>
    void Publish(Container& container, std::shared_ptr<C> contract, std::function<void(bool)> fill) {
        if (!contract) throw std::invalid_argument("contract");
        if (_published) return;
        _fill = std::move(fill);
        _published = true;
        if (_fill) _fill(true);
        if (auto current = container.Resolve<C>(); current && current != contract) {
            Engine::Debug::LogError("A " + ShortTypeName(typeid(C)) +
                                    " is registered already; this manager's contract is not");
            return;
        }
        if (!container.Resolve<C>()) _registration = container.Register(std::move(contract));
    }

    void Withdraw() {
        if (!_published) return;
        _published = false;
        _registration.Dispose();
        _registration = Engine::Subscription();
        if (auto fill = std::move(_fill)) fill(false);
    }

    bool IsPublished() const { return _published; }
    bool IsRegistered() const { return static_cast<bool>(_registration); }

private:
    Engine::Subscription _registration;
    std::function<void(bool)> _fill;
    bool _published = false;
};

} // namespace Quillon::Common
