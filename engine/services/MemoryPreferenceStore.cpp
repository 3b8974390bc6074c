/*
 * Implements the preference store on an in-memory map, where storing overwrites, a missing key
 * loads as nullopt and erasing one does nothing.
 */
#include "engine/services/MemoryPreferenceStore.h"

#include <utility>

namespace Engine {

void MemoryPreferenceStore::DeleteAll() {
    m_values.clear();
}

void MemoryPreferenceStore::Save() {}

std::optional<PreferenceValue> MemoryPreferenceStore::LoadValue(std::string_view key) {
    // The map's transparent comparator lets find take the string_view directly, without building a
    // std::string for the lookup.
    auto found = m_values.find(key);
    if (found == m_values.end()) return std::nullopt;
    return found->second;
}

void MemoryPreferenceStore::StoreValue(std::string_view key, PreferenceValue value) {
    m_values.insert_or_assign(std::string(key), std::move(value));
}

bool MemoryPreferenceStore::ContainsKey(std::string_view key) {
    return m_values.contains(key);
}

void MemoryPreferenceStore::EraseKey(std::string_view key) {
    auto found = m_values.find(key);
    if (found != m_values.end()) m_values.erase(found);
}

} // namespace Engine
