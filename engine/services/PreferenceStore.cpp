/*
 * The typed getters share one template that loads a variant and picks out the wanted type, while
 * the setters wrap their argument in that variant. Key checks come before the backend is touched,
 * so a rejected call changes nothing.
 */
#include "engine/services/PreferenceStore.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

void CheckKey(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("preference key must not be empty");
}

} // namespace

template <class T>
T IPreferenceStore::Get(std::string_view key, T defaultValue) {
    CheckKey(key);
    std::optional<PreferenceValue> stored = LoadValue(key);
    if (stored) {
        // get_if yields null when the variant holds another type: with 2.5f stored, GetInt(key, 7)
        // gives 7. The move only empties the local copy.
        if (T* value = std::get_if<T>(&*stored)) return std::move(*value);
    }
    return defaultValue;
}

int IPreferenceStore::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}

float IPreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

std::string IPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    // T must be exactly one of the variant's types, so the view is copied into a string first.
    return Get<std::string>(key, std::string(defaultValue));
}

void IPreferenceStore::SetInt(std::string_view key, int value) {
    CheckKey(key);
    StoreValue(key, value);
}

void IPreferenceStore::SetFloat(std::string_view key, float value) {
    CheckKey(key);
    if (std::isnan(value)) throw std::invalid_argument("preference value must not be NaN");
    StoreValue(key, value);
}

void IPreferenceStore::SetString(std::string_view key, std::string_view value) {
    CheckKey(key);
    StoreValue(key, std::string(value));
}

bool IPreferenceStore::HasKey(std::string_view key) {
    CheckKey(key);
    return ContainsKey(key);
}

void IPreferenceStore::DeleteKey(std::string_view key) {
    CheckKey(key);
    EraseKey(key);
}

} // namespace Engine
