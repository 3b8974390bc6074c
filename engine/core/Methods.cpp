#include "engine/core/Methods.h"

namespace Engine {

std::vector<Methods::Entry>& Methods::Table() {
    static std::vector<Entry> table;
    return table;
}

const Methods::Invoker* Methods::Find(const Component& component, std::string_view name) {
    // The newest registration wins, so a subclass can re-register a name for itself.
    auto& table = Table();
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->name == name && it->accepts(component)) return &it->invoke;
    return nullptr;
}

bool Methods::Invoke(Component& component, std::string_view name, const MethodArg& arg) {
    const Invoker* found = Find(component, name);
    if (!found) return false;
    // A copy: the method may register others, which can move the table.
    const Invoker invoker = *found;
    invoker(component, arg);
    return true;
}

} // namespace Engine
