#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A linear RGBA colour with float channels, usually 0..1. Defaults to opaque white, the
// neutral tint.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA", each channel clamped to 0..1 and rounded to 8 bits.
    std::string ToHex() const;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace Engine
