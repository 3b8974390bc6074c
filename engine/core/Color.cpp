/*
 * Interpolates colours and converts them to and from text. FromHtml does the parsing, and FromHex
 * only narrows which forms reach it. Unknown text yields nullopt rather than an exception, and
 * ToHtml writes a form that both parsers accept.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr std::array<NamedColor, 12> kNamed{{
    {"black", Color(0, 0, 0)},
    {"white", Color(1, 1, 1)},
    {"red", Color(1, 0, 0)},
    {"green", Color(0, 1, 0)},
    {"blue", Color(0, 0, 1)},
    {"yellow", Color(1, 1, 0)},
    {"orange", Color(1, 0.5f, 0)},
    {"purple", Color(0.5f, 0, 0.5f)},
    {"cyan", Color(0, 1, 1)},
    {"magenta", Color(1, 0, 1)},
    {"grey", Color(0.5f, 0.5f, 0.5f)},
    {"gray", Color(0.5f, 0.5f, 0.5f)},
}};
} // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        const std::string_view hex = text.substr(1);
        // All characters are checked before the lambdas below combine digits, so HexDigit's -1
        // never enters the arithmetic.
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        auto pair = [&](std::size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 doubles the digit, as the short form requires: 8 becomes 136, the same
        // as "88", and F becomes 255.
        auto single = [&](std::size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
        switch (hex.size()) {
        case 3:
            return Color(single(0), single(1), single(2));
        case 6:
            return Color(pair(0), pair(2), pair(4));
        case 8:
            return Color(pair(0), pair(2), pair(4), pair(6));
        default:
            return std::nullopt;
        }
    }
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, so each char is passed as
    // unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "clear") return Color::Clear();
    for (const auto& named : kNamed)
        if (named.name == lower) return named.color;
    return std::nullopt;
}

std::string Color::ToHtml() const {
    auto byte = [](float v) {
        // Clamping keeps each component within two hex digits; rounding takes 0.5 to 127.5 and
        // then 128, written "80".
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Holds '#', eight digits and the terminating zero.
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buffer;
}

std::optional<Color> Color::FromHex(std::string_view text) {
    // The length test excludes "#RGB" and the '#' test excludes names; FromHtml still checks the
    // digits.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    return FromHtml(text);
}

} // namespace Engine
