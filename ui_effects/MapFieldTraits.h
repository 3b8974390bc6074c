#pragma once

// How the entries of colour and sprite maps are written in content:
//   {"id": "gold", "color": "#FFD24A"}      {"id": "win", "sprite": "sprites/block_win.png"}

#include "engine/ui/UiFieldTraits.h"
#include "ui_effects/ColorsMap.h"
#include "ui_effects/SpritesMap.h"

namespace Engine {

template <>
struct FieldTraits<Vellum::UI::ColorData> : PlainFieldTraits<Vellum::UI::ColorData> {
    static std::string Kind() { return "ColorData"; }
    static std::optional<Vellum::UI::ColorData> Parse(const Json& value, ParseContext& ctx,
                                                      const std::string& path);
};

template <>
struct FieldTraits<Vellum::UI::SpriteData> : PlainFieldTraits<Vellum::UI::SpriteData> {
    static std::string Kind() { return "SpriteData"; }
    static std::optional<Vellum::UI::SpriteData> Parse(const Json& value, ParseContext& ctx,
                                                       const std::string& path);
};

} // namespace Engine
