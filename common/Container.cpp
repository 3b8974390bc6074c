/*
 * Stores contracts under their type keys and turns type names into readable text for messages.
 * Both Register overloads end in RegisterLocal, which rejects duplicates, inserts the entry,
 * builds the handle that erases it and only then tells the waiting consumers.
 */
#include "common/Container.h"

#include "engine/core/Callbacks.h"

namespace Quillon::Common {

std::string ShortTypeName(const std::type_info& type) {
    std::string name = Engine::Detail::DemangledName(type.name());
    // Drop namespaces, but not the ones inside template arguments.
    const auto open = name.find('<');
    // The search stops at the first angle bracket: "A::B<C::D>" has it at 4, the separator is
    // found at 1, and "B<C::D>" remains.
    const auto scope = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string DottedName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string FullTypeName(const std::type_info& type) {
    return DottedName(Engine::Detail::DemangledName(type.name()));
}

Engine::Subscription Container::Register(ContractPtr contract) {
    if (!contract) throw std::invalid_argument("contract");
    // Bound before the pointer is moved from; typeid on the reference yields the object's dynamic
    // class.
    const Contract<>& c = *contract;
    return RegisterLocal(std::move(contract), &typeid(c));
}

Engine::Subscription Container::Register(ContractPtr contract, const std::type_info* type) {
    if (!type) throw std::invalid_argument("type");
    auto bag = std::make_shared<Engine::SubscriptionBag>();
    bag->Add(RegisterLocal(std::move(contract), type));
    return Engine::Subscription(bag);
}

Engine::Subscription Container::RegisterLocal(ContractPtr contract, const std::type_info* type) {
    if (!contract) throw std::invalid_argument("contract");
    if (!type) throw std::invalid_argument("type");
    const std::type_index key(*type);
    bool taken = _contracts->count(key) > 0;
    // The key lookup cannot see the same contract under another key, so every entry is compared.
    for (const auto& [k, c] : *_contracts)
        taken = taken || c == contract;
    if (taken)
        throw std::logic_error("Current type " + ShortTypeName(*type) +
                               " of contract is exists in container");
    _contracts->emplace(key, contract);
    std::weak_ptr<Entries> entries = _contracts;
    auto handle = Engine::Subscription::FromAction([entries, key] {
        if (auto e = entries.lock()) e->erase(key);
    });
    // Published after the insert, so a consumer that calls Resolve from its callback already finds
    // the entry.
    _newContract.Execute(contract);
    return handle;
}

void Container::Unregister(const std::type_info& type) {
    _contracts->erase(std::type_index(type));
}

void Container::Dispose() {
    // Empties the shared map but keeps it alive, so a handle disposed later just erases an absent
    // key.
    _contracts->clear();
}

} // namespace Quillon::Common
