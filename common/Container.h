#pragma once

#include "common/Contract.h"
#include "engine/reactive/Signal.h"
#include "engine/reactive/Stream.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Quillon::Common {

// Contracts by class. A key holds at most one contract and a contract stands under at most
// one key. Every registration is published at once, so consumers waiting for a class wake up
// inside the Register call, in the order they started waiting.
class Container : public Engine::IDisposable {
public:
    using ContractPtr = std::shared_ptr<Contract<>>;

    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container() override = default;

    // Registers under the contract's own most-derived class.
    // The handle is the registration: dropping its last copy unregisters, so keep it.
    [[nodiscard]] Engine::Subscription Register(ContractPtr contract);
    // Registers under `type`; the handle is a bag holding the registration.
    [[nodiscard]] Engine::Subscription Register(ContractPtr contract, const std::type_info* type);
    // The registration primitive; disposing the handle unregisters `type`.
    [[nodiscard]] Engine::Subscription RegisterLocal(ContractPtr contract, const std::type_info* type);
    void Unregister(const std::type_info& type);

    // The contract under exactly the key T (a subclass key does not count); nullptr if none.
    template <class T>
    std::shared_ptr<T> Resolve() const {
        auto it = _contracts->find(std::type_index(typeid(T)));
        if (it == _contracts->end()) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(it->second);
        if (!typed) throw std::bad_cast(); // registered under T with a contract that is not a T
        return typed;
    }

    // Yields the T contract once, then completes: at once when one stands under the key T,
    // otherwise on the first registration of a contract that is a T (under any key).
    template <class T>
    Engine::Stream<std::shared_ptr<T>> ResolveAsync() {
        return Engine::Stream<std::shared_ptr<T>>([this](Engine::Observer<std::shared_ptr<T>> o) {
            if (auto current = Resolve<T>()) {
                o.Next(current);
                o.Completed();
                return Engine::Subscription();
            }
            auto link = std::make_shared<Engine::Detail::Link>();
            auto sub = _newContract.Subscribe([o, link](const ContractPtr& c) {
                if (link->done) return;
                if (auto typed = std::dynamic_pointer_cast<T>(c)) {
                    link->End();
                    o.Next(typed);
                    o.Completed();
                }
            });
            link->Attach(sub);
            return Engine::Subscription::FromAction([link] { link->End(); });
        });
    }

    // The current T contract, if any, and every later registration that is a T; never completes.
    template <class T>
    Engine::Stream<std::shared_ptr<T>> ResolveStream() {
        return Engine::Stream<std::shared_ptr<T>>([this](Engine::Observer<std::shared_ptr<T>> o) {
            auto sub = _newContract.Subscribe([o](const ContractPtr& c) {
                if (auto typed = std::dynamic_pointer_cast<T>(c)) o.Next(typed);
            });
            if (auto current = Resolve<T>()) o.Next(current);
            return sub;
        });
    }

    // Forgets every entry at once; publishes nothing; the registration stream stays open.
    void Dispose() override;

    std::size_t Count() const { return _contracts->size(); }

private:
    using Entries = std::unordered_map<std::type_index, ContractPtr>;
    // Shared with the registration handles (weakly), which may outlive the container.
    std::shared_ptr<Entries> _contracts = std::make_shared<Entries>();
    Engine::Signal<ContractPtr> _newContract;
};

// The short class name of a type, as messages show it ("CGame").
std::string ShortTypeName(const std::type_info& type);
// The full class name with dots between namespaces ("Quillon.Common.Infos").
std::string FullTypeName(const std::type_info& type);
// A C++ class name ("Quillon::Common::Infos") with dots between namespaces.
std::string DottedName(const std::string& cppName);

} // namespace Quillon::Common
