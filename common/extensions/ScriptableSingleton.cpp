/*
 * Cuts a demangled type name down to the bare class name, which ScriptableSingleton uses as both
 * its log label and its resource path.
 */
#include "common/extensions/ScriptableSingleton.h"

#include "engine/core/Callbacks.h"

namespace Quillon::Common::Misc {

std::string Detail::ShortTypeName(const std::type_info& type) {
    const std::string full = Engine::Detail::DemangledName(type.name());
    // The last scope outside template arguments, without its own template arguments.
    int depth = 0;
    std::size_t start = 0;
    std::size_t end = full.size();
    // For "Ns::Outer<int>::CheatsConfig", '<' puts end at 9, then the "::" at 14 moves start to 16
    // and end back to 28.
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') {
            if (depth == 0) end = i;
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            end = full.size();
            ++i;
        }
    }
    return full.substr(start, end - start);
}

} // namespace Quillon::Common::Misc
