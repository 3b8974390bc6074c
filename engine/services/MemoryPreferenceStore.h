#pragma once

#include "engine/services/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>

namespace Engine {

// Keeps preferences for the lifetime of the object only; for tests and throwaway sessions.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    void DeleteAll() override;
    void Save() override;

private:
    std::optional<PreferenceValue> LoadValue(std::string_view key) override;
    void StoreValue(std::string_view key, PreferenceValue value) override;
    bool ContainsKey(std::string_view key) override;
    void EraseKey(std::string_view key) override;

    std::map<std::string, PreferenceValue, std::less<>> m_values;
};

} // namespace Engine
