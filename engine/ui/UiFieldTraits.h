#pragma once

// How UI values are written in content files, so components (the UI's own and the game's) can
// register fields and properties of these types.
//
//   Material  "UI/Glow" (a shader name), or {"name": "UI/Glow", "floats": {"_Strength": 0.5}}
//             (both keys optional: the default shader, no floats)
//   Sprite    "gui/play.png" (a resource path; the file must exist), null for none, or
//             {"path": "gui/play.png", "width": 128, "height": 64} when its pixel size is known

#include "engine/data/FieldTraits.h"
#include "engine/ui/Image.h"
#include "engine/display/Material.h"

namespace Engine {

template <>
struct FieldTraits<Material> : PlainFieldTraits<Material> {
    static std::string Kind() { return "Material"; }
    static std::optional<Material> Parse(const Json& value, ParseContext& ctx, const std::string& path);
};

// An empty path stands for "no sprite".
template <>
struct FieldTraits<Sprite> : PlainFieldTraits<Sprite> {
    static std::string Kind() { return "Sprite"; }
    static std::optional<Sprite> Parse(const Json& value, ParseContext& ctx, const std::string& path);
};

} // namespace Engine
