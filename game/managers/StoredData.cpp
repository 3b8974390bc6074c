/*
 * Reads the player data's numbers, flags and JSON lists from the preference store and builds the
 * texts that store the lists. Typed probes at the bottom tell a stored value from a missing or
 * foreign one, and ReadInt and the list readers build on them. A value that is present but
 * unusable goes through KeepUnreadable, which copies it to a side key before the caller falls back
 * to a default. That copy has to come first, because a later write to the same key would replace
 * the value.
 */
#include "game/managers/StoredData.h"

#include "messaging/VellumLog.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <variant>

namespace Vellum::HyperCasualTemplate::Managers::StoredData {

namespace {
using Json = nlohmann::json;
using Vellum::Utils::VellumLog;

// The store answers a Get of another type with the default: two different defaults tell a
// stored value from a missing or foreign one.
std::optional<int> IntValue(Engine::IPreferenceStore& store, std::string_view key) {
    // A stored 1 answers 1 to both calls and is returned; a missing key answers 0 and then 1, so
    // the result is nullopt.
    const int a = store.GetInt(key, 0);
    const int b = store.GetInt(key, 1);
    if (a == b) return a;
    return std::nullopt;
}
std::optional<float> FloatValue(Engine::IPreferenceStore& store, std::string_view key) {
    const float a = store.GetFloat(key, 0.0f);
    const float b = store.GetFloat(key, 1.0f);
    // NaN never equals itself, so a stored NaN needs its own test or it would pass for a missing
    // value.
    if (a == b || (std::isnan(a) && std::isnan(b))) return a;
    return std::nullopt;
}
std::optional<std::string> TextValue(Engine::IPreferenceStore& store, std::string_view key) {
    // The length 2 keeps the leading zero character. Without it both defaults would end at that
    // character as equal empty texts, and a missing key would look like a stored empty one.
    std::string a = store.GetString(key, std::string_view("\0a", 2));
    std::string b = store.GetString(key, std::string_view("\0b", 2));
    if (a == b) return a;
    return std::nullopt;
}

// Tries int, float and text in turn, so the result carries the type under which the store holds
// the value.
std::optional<Engine::PreferenceValue> AnyValue(Engine::IPreferenceStore& store, std::string_view key) {
    if (auto v = IntValue(store, key)) return Engine::PreferenceValue(*v);
    if (auto v = FloatValue(store, key)) return Engine::PreferenceValue(*v);
    if (auto v = TextValue(store, key)) return Engine::PreferenceValue(*v);
    return std::nullopt;
}

// Writes with the setter of the type held, so the side copy can be read back and compared by
// AnyValue.
void Put(Engine::IPreferenceStore& store, const std::string& key, const Engine::PreferenceValue& value) {
    if (auto* i = std::get_if<int>(&value))
        store.SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

// Accepts a JSON integer that fits an int; 3.0, true and "3" give false and leave `out` untouched.
bool ReadSmallInt(const Json& element, int& out) {
    // Unsigned comes first because is_number_integer() is true for unsigned numbers too: read as
    // int64, 18446744073709551615 would turn into -1 and pass the range test.
    if (element.is_number_unsigned()) {
        const auto v = element.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (element.is_number_integer()) {
        const auto v = element.get<std::int64_t>();
        if (v > INT_MAX || v < INT_MIN) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// The stored text of a list key, or why it cannot be used.
std::optional<std::string> ListText(Engine::IPreferenceStore& store, const std::string& key,
                                    std::string& why) {
    if (auto text = TextValue(store, key)) return text;
    why = "it is not a text";
    return std::nullopt;
}

// `parse` turns the text into a list or nullopt. `defaults` serves both as the fallback and as the
// filler for a short list, so its size is the smallest size returned.
template <class T, class Parse>
std::vector<T> ReadList(Engine::IPreferenceStore& store, const std::string& key, std::vector<T> defaults,
                        Parse parse) {
    // A missing key is the normal first start, so it gives no warning.
    if (!store.HasKey(key)) return defaults;
    std::string why;
    std::optional<std::vector<T>> stored;
    if (auto text = ListText(store, key, why)) {
        stored = parse(*text);
        if (!stored) why = Json::accept(*text) ? "it holds another shape" : "it is not valid JSON";
    }
    if (!stored) {
        const auto kept = KeepUnreadable(store, key);
        VellumLog::LogWarning("[MData] The stored \"" + key + "\" cannot be read (" + why +
                              "); the defaults are used" +
                              (kept ? "; the stored value is kept under \"" + *kept + "\"" : std::string()));
        return defaults;
    }
    // Fills by position: a stored [3] with defaults [0,0,0] becomes [3,0,0], and a stored []
    // becomes the defaults.
    for (std::size_t i = stored->size(); i < defaults.size(); ++i)
        stored->push_back(defaults[i]);
    return std::move(*stored);
}
} // namespace

std::optional<std::string> KeepUnreadable(Engine::IPreferenceStore& store, const std::string& key) {
    auto value = AnyValue(store, key);
    if (!value) {
        VellumLog::LogWarning("[MData] The stored \"" + key +
                              "\" has a type the game cannot copy; it is replaced");
        return std::nullopt;
    }
    // The names tried for "Money" are "Money.unreadable", "Money.unreadable.2" and so on up to
    // ".999"; if all are taken by other values, nothing is copied and the result is nullopt.
    for (int n = 1; n < 1000; ++n) {
        const std::string side = key + UnreadableSuffix + (n == 1 ? std::string() : "." + std::to_string(n));
        if (!store.HasKey(side)) {
            Put(store, side, *value);
            return side;
        }
        // An equal value under a side key is reused instead of taking a further name.
        if (AnyValue(store, side) == value) return side; // kept on an earlier start
    }
    return std::nullopt;
}

// A missing key is silent, while a foreign type is copied aside and warned about; the caller gets
// nullopt for both.
std::optional<int> ReadInt(Engine::IPreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    if (auto v = IntValue(store, key)) return v;
    const auto kept = KeepUnreadable(store, key);
    VellumLog::LogWarning("[MData] The stored \"" + key + "\" is not an integer; it reads as missing" +
                          (kept ? "; the stored value is kept under \"" + *kept + "\"" : std::string()));
    return std::nullopt;
}

// Only a stored integer 0 switches the flag off: 2 reads as true, and so does a value of another
// type.
bool ReadFlag(Engine::IPreferenceStore& store, const std::string& key) {
    const auto v = ReadInt(store, key);
    return !v || *v != 0;
}

std::vector<int> DefaultUpgradeLevels(std::size_t upgrades) {
    return std::vector<int>(upgrades, 0);
}

// For 3 skins the flags are true, false, false; the empty check keeps a count of 0 from touching
// items[0].
std::vector<SkinItemData> DefaultSkinItems(std::size_t skins) {
    std::vector<SkinItemData> items(skins);
    if (!items.empty()) items[0].IsUnlocked = true;
    return items;
}

std::string UpgradeLevelsText(const std::vector<int>& levels) {
    return Json(levels).dump();
}

// Starting from Json::array() makes an empty list "[]"; a plain Json would give "null", which
// ParseSkinItems rejects.
std::string SkinItemsText(const std::vector<SkinItemData>& items) {
    Json list = Json::array();
    for (const auto& item : items)
        list.push_back(Json{{"IsUnlocked", item.IsUnlocked}});
    return list.dump();
}

// The `false` makes a syntax error a discarded value instead of an exception. One bad element
// rejects the whole list, so [1,"2"] gives nullopt and not [1].
std::optional<std::vector<int>> ParseUpgradeLevels(std::string_view text) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
    std::vector<int> out;
    for (const auto& element : doc) {
        int v = 0;
        if (!ReadSmallInt(element, v)) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

std::optional<std::vector<SkinItemData>> ParseSkinItems(std::string_view text) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
    std::vector<SkinItemData> out;
    for (const auto& element : doc) {
        // Exactly {"IsUnlocked": bool}: anything else would be lost when the list is rewritten.
        if (!element.is_object() || element.size() != 1 || !element.contains("IsUnlocked") ||
            !element["IsUnlocked"].is_boolean())
            return std::nullopt;
        out.push_back(SkinItemData{element["IsUnlocked"].get<bool>()});
    }
    return out;
}

std::vector<int> ReadUpgradeLevels(Engine::IPreferenceStore& store, std::size_t upgrades) {
    return ReadList<int>(store, UpgradeLevelsKey, DefaultUpgradeLevels(upgrades), ParseUpgradeLevels);
}

std::vector<SkinItemData> ReadSkinItems(Engine::IPreferenceStore& store, std::size_t skins) {
    return ReadList<SkinItemData>(store, SkinItemsDataKey, DefaultSkinItems(skins), ParseSkinItems);
}

} // namespace Vellum::HyperCasualTemplate::Managers::StoredData
