/*
 * Lets the preference store tests handle int, float and string values through one set of
 * functions. Put picks the setter from the type a PreferenceValue holds, Fetch picks the getter
 * from a Kind, and Describe turns the outcome into text to compare.
 */
#pragma once

#include "engine/services/PreferenceStore.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

namespace Engine::Testing {

// Value kinds in PreferenceValue's index order.
enum class Kind : size_t { Int, Float, String };
// Tests loop over this list, so a kind left out of it goes untested.
inline constexpr std::array<Kind, 3> AllKinds{Kind::Int, Kind::Float, Kind::String};

inline Kind KindOf(const PreferenceValue& value) {
    return static_cast<Kind>(value.index());
}

struct Entry {
    std::string key;
    PreferenceValue value;
};

// Defaults passed to Get in tests; no test stores these, so getting one back means "not found".
inline PreferenceValue Fallback(Kind kind) {
    switch (kind) {
    case Kind::Int:
        return -424242;
    case Kind::Float:
        return -4242.5f;
    case Kind::String:
        return std::string("<fallback>");
    }
    // Reached only by a value outside the enumerators; the result is then the variant's first
    // alternative, int 0.
    return {};
}

inline void Put(IPreferenceStore& store, std::string_view key, const PreferenceValue& value) {
    // get_if returns null for a type the variant does not hold, so one setter runs for each value.
    if (auto* number = std::get_if<int>(&value)) store.SetInt(key, *number);
    if (auto* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
    if (auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

inline PreferenceValue Fetch(IPreferenceStore& store, std::string_view key, Kind kind) {
    // Holds the alternative that matches `kind`, so the std::get calls below cannot throw.
    PreferenceValue fallback = Fallback(kind);
    switch (kind) {
    case Kind::Int:
        return store.GetInt(key, std::get<int>(fallback));
    case Kind::Float:
        return store.GetFloat(key, std::get<float>(fallback));
    case Kind::String:
        return store.GetString(key, std::get<std::string>(fallback));
    }
    return {};
}

// Exact, readable form for comparisons: floats by bit pattern, so -0.0 and 0.0 differ.
inline std::string Describe(const PreferenceValue& value) {
    // The leading type name keeps equal-looking values apart: 3 gives "int 3", while 3.0f gives a
    // text starting with "float" and ending in "(bits 40400000)".
    if (auto* number = std::get_if<int>(&value)) return "int " + std::to_string(*number);
    if (auto* real = std::get_if<float>(&value)) {
        char text[64];
        std::snprintf(text, sizeof text, "float %a (bits %08x)", static_cast<double>(*real),
                      std::bit_cast<std::uint32_t>(*real));
        return text;
    }
    return "string \"" + std::get<std::string>(value) + "\"";
}

} // namespace Engine::Testing
