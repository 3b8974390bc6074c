/*
 * Reads Material and Sprite fields from JSON, each written either as a plain string or as an
 * object with named keys. Problems are reported to the ParseContext with the path of the offending
 * value, and the result is then empty. Inside an object a bad entry only clears ok and the loop
 * goes on, so one pass can report several problems.
 */
#include "engine/ui/UiFieldTraits.h"

namespace Engine {

using Detail::DescribeJson;
using Detail::JoinPath;

std::optional<Material> FieldTraits<Material>::Parse(const Json& value, ParseContext& ctx,
                                                     const std::string& path) {
    // An empty string does not match here and falls through to the "expected a material" issue
    // below.
    if (value.is_string() && !value.get_ref<const std::string&>().empty())
        return Material(value.get<std::string>());
    if (!value.is_object()) {
        ctx.Issue(path, "expected a material (a shader name, or {\"name\", \"floats\"}), got " +
                            DescribeJson(value));
        return std::nullopt;
    }
    // The name is optional in the object form: without a "name" key the material keeps the one it
    // was constructed with.
    Material material;
    bool ok = true;
    for (auto& [key, item] : value.items()) {
        const std::string keyPath = JoinPath(path, key);
        if (key == "name") {
            if (item.is_string() && !item.get_ref<const std::string&>().empty())
                material.SetName(item.get<std::string>());
            else {
                ctx.Issue(keyPath, "expected a shader name (a non-empty string), got " + DescribeJson(item));
                ok = false;
            }
        } else if (key == "floats") {
            if (!item.is_object()) {
                ctx.Issue(keyPath, "expected an object of named numbers, got " + DescribeJson(item));
                ok = false;
                continue;
            }
            for (auto& [name, number] : item.items()) {
                // No issue is raised here for a bad number; that is left to the float parser,
                // which receives the full path of the entry.
                if (auto f = FieldTraits<float>::Parse(number, ctx, JoinPath(keyPath, name)))
                    material.SetFloat(name, *f);
                else
                    ok = false;
            }
        } else {
            ctx.Issue(keyPath, "unknown key \"" + key + "\" in a material");
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return material;
}

std::optional<Sprite> FieldTraits<Sprite>::Parse(const Json& value, ParseContext& ctx,
                                                 const std::string& path) {
    // Null is a valid way to write "no sprite": it yields a default Sprite and skips the asset
    // check.
    if (value.is_null()) return Sprite{};
    Sprite sprite;
    std::string pathKey = path; // where the file name was written, for a missing file
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        sprite.path = value.get<std::string>();
    } else if (value.is_object()) {
        bool ok = true;
        for (auto& [key, item] : value.items()) {
            const std::string keyPath = JoinPath(path, key);
            if (key == "path") {
                pathKey = keyPath;
                if (item.is_string() && !item.get_ref<const std::string&>().empty()) {
                    sprite.path = item.get<std::string>();
                } else {
                    ctx.Issue(keyPath,
                              "expected a sprite path (a non-empty string), got " + DescribeJson(item));
                    ok = false;
                }
            } else if (key == "width" || key == "height") {
                auto size = FieldTraits<int>::Parse(item, ctx, keyPath);
                // Resetting the value sends a negative size, say -5, down the same failure path as
                // one that did not parse. Zero is allowed.
                if (size && *size < 0) {
                    ctx.Issue(keyPath, "a sprite size cannot be negative, got " + std::to_string(*size));
                    size.reset();
                }
                if (!size)
                    ok = false;
                else
                    (key == "width" ? sprite.width : sprite.height) = *size;
            } else {
                ctx.Issue(keyPath, "unknown key \"" + key + "\" in a sprite");
                ok = false;
            }
        }
        // Checked only if nothing failed before, so {"path": 3} is reported once, for its wrong
        // type, while {"width": 10} gets this message.
        if (ok && sprite.path.empty()) {
            ctx.Issue(path, "a sprite needs a \"path\"");
            ok = false;
        }
        if (!ok) return std::nullopt;
    } else {
        ctx.Issue(path,
                  "expected a sprite (a resource path, {\"path\", \"width\", \"height\"} or null), got " +
                      DescribeJson(value));
        return std::nullopt;
    }
    // Comes last, so only a well-formed sprite is looked up. A missing file is reported against
    // the "path" key in the object form and against the field itself in the string form.
    if (!ctx.CheckAsset(sprite.path, typeid(Sprite), pathKey)) return std::nullopt;
    return sprite;
}

} // namespace Engine
