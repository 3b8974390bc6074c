/*
 * Converts colours between hex text and float channels. Both directions scale by 255, so text that
 * FromHex accepts comes back from ToHex as the same bytes, in upper case and with alpha written
 * out.
 */
#include "engine/data/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    // Checking the length first also makes text[0] valid for empty input.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#FF8000" gives count 3; its middle pair "80" is 8 * 16 + 0 = 128, so green is about
        // 0.502 and alpha keeps its 1.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex() const {
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // '#', eight digits and the terminator fill all ten bytes; the clamp keeps each channel to two
    // digits.
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buffer;
}

} // namespace Engine
