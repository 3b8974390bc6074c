#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// One stored preference: a key holds exactly one of these.
using PreferenceValue = std::variant<int, float, std::string>;

// Key-value store for player state that has to outlive a run.
//
// - A key holds one value of one type. Setting a key replaces what it held, whatever its type.
// - A Get of a missing key, or of a key holding another type, returns the default and leaves the
//   stored value alone (GetInt on a key set with SetFloat returns the default, it does not convert).
// - Keys are non-empty byte strings, normally UTF-8, compared byte for byte; embedded NULs are kept.
//   An empty key throws std::invalid_argument from every call that takes a key.
// - Strings are byte-exact, embedded NULs included.
// - SetFloat rejects NaN with std::invalid_argument: a NaN cannot round-trip through SQLite, and
//   every store must behave the same. Infinities and negative zero are kept.
// - Not thread-safe: use a store from one thread at a time.
//
// The public calls validate their arguments once here and reach the backend through the private
// virtuals, so every backend gets the same argument checks and type rules.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    int GetInt(std::string_view key, int defaultValue = 0);
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    // Deleting a missing key does nothing.
    void DeleteKey(std::string_view key);
    virtual void DeleteAll() = 0;

    // Every completed Set/Delete is already as durable as the backend makes it; Save only gives the
    // backend a chance to tidy up (compact, flush caches) at a moment the game chooses.
    virtual void Save() = 0;

protected:
    IPreferenceStore() = default;
    IPreferenceStore(const IPreferenceStore&) = default;
    IPreferenceStore& operator=(const IPreferenceStore&) = default;

private:
    // nullopt when the key is missing or holds something no store writes (e.g. a foreign type).
    virtual std::optional<PreferenceValue> LoadValue(std::string_view key) = 0;
    virtual void StoreValue(std::string_view key, PreferenceValue value) = 0;
    virtual bool ContainsKey(std::string_view key) = 0;
    virtual void EraseKey(std::string_view key) = 0;

    template <class T>
    T Get(std::string_view key, T defaultValue);
};

} // namespace Engine
