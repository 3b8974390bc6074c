#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A linear RGBA colour, components nominally 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Component-wise interpolation; `t` is clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t);

    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name (red, green, blue, white, black, yellow,
    // orange, purple, cyan, magenta, grey/gray, clear; any case). Nothing for anything else.
    static std::optional<Color> FromHtml(std::string_view text);
    // "#RRGGBBAA", components clamped to 0..1.
    std::string ToHtml() const;
    // Only "#RRGGBB" or "#RRGGBBAA" (the form content files use); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    std::string ToHex() const { return ToHtml(); }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace Engine
