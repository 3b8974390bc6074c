/*
 * Parses one entry of a colour or sprite map from JSON. Both Parse methods give ReadEntry the name
 * of their value key and build the entry from what it filled in, while the value itself goes
 * through the FieldTraits of its own type. An entry with a fault yields nullopt.
 */
#include "ui_effects/MapFieldTraits.h"

namespace Engine {

namespace {
// {"id": "...", "<valueKey>": ...}: the id must be a non-empty string; other keys are faults.
template <class V>
bool ReadEntry(const Json& value, ParseContext& ctx, const std::string& path, const char* valueKey,
               std::string& id, std::optional<V>& parsed) {
    if (!value.is_object()) {
        ctx.Issue(path,
                  std::string("expected {\"id\", \"") + valueKey + "\"}, got " + Detail::DescribeJson(value));
        return false;
    }
    bool ok = true;
    // The loop goes on after a fault, so one pass checks every key of the entry.
    for (auto& [key, item] : value.items()) {
        const std::string keyPath = Detail::JoinPath(path, key);
        if (key == "id") {
            if (item.is_string() && !item.get_ref<const std::string&>().empty())
                id = item.get<std::string>();
            else {
                ctx.Issue(keyPath, "expected a non-empty key, got " + Detail::DescribeJson(item));
                ok = false;
            }
        } else if (key == valueKey) {
            parsed = FieldTraits<V>::Parse(item, ctx, keyPath);
            ok = ok && parsed.has_value();
        } else {
            ctx.Issue(keyPath, "unknown field \"" + key + "\"");
            ok = false;
        }
    }
    // Missing keys are looked for only if nothing failed so far: an empty "id" is reported once,
    // not again as missing, and an empty object gets just the "id" message.
    if (ok && id.empty()) {
        ctx.Issue(path, "the entry has no \"id\"");
        ok = false;
    }
    if (ok && !parsed) {
        ctx.Issue(path, std::string("the entry has no \"") + valueKey + "\"");
        ok = false;
    }
    // True promises a non-empty id and a filled value, so the callers dereference without a check.
    return ok;
}
} // namespace

std::optional<Vellum::UI::ColorData>
FieldTraits<Vellum::UI::ColorData>::Parse(const Json& value, ParseContext& ctx, const std::string& path) {
    std::string id;
    std::optional<Color> color;
    if (!ReadEntry(value, ctx, path, "color", id, color)) return std::nullopt;
    return Vellum::UI::ColorData{id, *color};
}

std::optional<Vellum::UI::SpriteData>
FieldTraits<Vellum::UI::SpriteData>::Parse(const Json& value, ParseContext& ctx, const std::string& path) {
    std::string id;
    std::optional<Sprite> sprite;
    if (!ReadEntry(value, ctx, path, "sprite", id, sprite)) return std::nullopt;
    return Vellum::UI::SpriteData{id, *sprite};
}

} // namespace Engine
