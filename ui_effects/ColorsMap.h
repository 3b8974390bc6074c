#pragma once

#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::UI {

struct ColorData {
    std::string Id;
    Engine::Color Color;
    friend bool operator==(const ColorData&, const ColorData&) = default;
};

// Colours by key, authored in the editor. A missing key is logged and answered with a
// default (white unless given).
class ColorsMap {
public:
    ColorsMap() = default;
    explicit ColorsMap(std::vector<ColorData> entries) : _colorsMap(std::move(entries)) {}

    // The colour of the first entry with exactly this key (case-sensitive).
    Engine::Color GetColor(std::string_view id,
                           const std::optional<Engine::Color>& fallback = std::nullopt) const;
    Engine::Color operator[](std::string_view id) const { return GetColor(id); }

    const std::vector<ColorData>& Entries() const { return _colorsMap; }

    std::vector<ColorData> _colorsMap; // editor-set
};

} // namespace Vellum::UI
