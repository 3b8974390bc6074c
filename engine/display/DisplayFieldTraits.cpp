/*
 * Reads the mesh and material fields of content files from JSON and assigns the results to
 * components. Parse reports a problem through the ParseContext and returns nullopt, while a JSON
 * null succeeds and means no asset. A mesh given as a shape is built during Parse, whereas a mesh
 * given as a path is checked there and loaded later in Apply. A material is built completely in
 * Parse, so its Apply only has to hand over the shared pointer.
 */
#include "engine/display/DisplayFieldTraits.h"

#include "engine/data/Resources.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

using Detail::DescribeJson;
using Detail::JoinPath;

namespace {
// A positive, finite number at `key` of `object`, or `fallback` when it is not written.
std::optional<float> Size(const Json& object, const char* key, float fallback, ParseContext& ctx,
                          const std::string& path) {
    // A missing key is not an error: the caller's fallback is returned as it stands, without the
    // range check below.
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    auto value = FieldTraits<float>::Parse(*it, ctx, JoinPath(path, key));
    if (!value) return std::nullopt;
    // Written as !(x > 0) rather than x <= 0 so that NaN, for which every ordering comparison is
    // false, is refused too; isfinite then refuses infinity.
    if (!(*value > 0.0f) || !std::isfinite(*value)) {
        ctx.Issue(JoinPath(path, key), "expected a positive number, got " + DescribeJson(*it));
        return std::nullopt;
    }
    return value;
}

// Builds the mesh a {"shape": ...} object describes, or returns nullptr on failure, which the mesh
// Parse turns into nullopt. Each shape branch first rejects keys that shape doesn't use, then
// reads its sizes with defaults for the missing ones, then calls the matching Mesh factory.
std::shared_ptr<Mesh> ParseShape(const Json& value, ParseContext& ctx, const std::string& path) {
    const auto shape = value.find("shape");
    if (shape == value.end() || !shape->is_string()) {
        ctx.Issue(path, "a built-in mesh needs \"shape\": Box, Sphere, Capsule, Cylinder or Plane");
        return nullptr;
    }
    const std::string& kind = shape->get_ref<const std::string&>();
    // Goes through the whole object instead of stopping at the first unknown key, so one pass
    // reports them all. For example, {"shape": "Sphere", "size": 2, "height": 1} gives two issues,
    // one at "size" and one at "height".
    auto allowed = [&](std::initializer_list<const char*> keys) {
        bool ok = true;
        for (auto& [key, item] : value.items()) {
            if (key == "shape") continue;
            bool known = false;
            for (const char* k : keys)
                known = known || key == k;
            if (!known) {
                ctx.Issue(JoinPath(path, key), "unknown key \"" + key + "\" of a " + kind + " mesh");
                ok = false;
            }
        }
        return ok;
    };
    try {
        if (kind == "Box") {
            glm::vec3 size(1.0f);
            bool ok = allowed({"size"});
            // Box dimensions get no range check here, unlike the sizes read through Size; an
            // invalid_argument from Mesh::Box becomes an issue in the catch below.
            if (auto it = value.find("size"); it != value.end()) {
                auto parsed = FieldTraits<glm::vec3>::Parse(*it, ctx, JoinPath(path, "size"));
                if (!parsed) return nullptr;
                size = *parsed;
            }
            return ok ? Mesh::Box(size) : nullptr;
        }
        if (kind == "Sphere") {
            const bool ok = allowed({"radius"});
            auto radius = Size(value, "radius", 0.5f, ctx, path);
            return ok && radius ? Mesh::Sphere(*radius) : nullptr;
        }
        if (kind == "Capsule" || kind == "Cylinder") {
            // The key check and both sizes are evaluated before any return, so a stray key, a bad
            // radius and a bad height are all reported together.
            const bool ok = allowed({"radius", "height"});
            auto radius = Size(value, "radius", 0.5f, ctx, path);
            auto height = Size(value, "height", 2.0f, ctx, path);
            if (!ok || !radius || !height) return nullptr;
            if (kind == "Cylinder") return Mesh::Cylinder(*radius, *height);
            // The height includes both caps, each one radius tall. The default height of 2 counts
            // as well: a radius of 1.5 with no height written needs at least 3, so it is refused
            // with the issue placed at "height".
            if (*height < 2.0f * *radius) {
                ctx.Issue(JoinPath(path, "height"), "a capsule is at least twice its radius high");
                return nullptr;
            }
            return Mesh::Capsule(*radius, *height);
        }
        if (kind == "Plane") {
            const bool ok = allowed({"width", "depth"});
            auto width = Size(value, "width", 10.0f, ctx, path);
            auto depth = Size(value, "depth", 10.0f, ctx, path);
            return ok && width && depth ? Mesh::Plane(*width, *depth) : nullptr;
        }
    } catch (const std::invalid_argument& e) {
        ctx.Issue(path, std::string("not a usable ") + kind + " mesh (" + e.what() + ")");
        return nullptr;
    }
    // Every known kind has returned by now, so only an unrecognised name gets here. The comparison
    // is case-sensitive: "box" ends up here too.
    ctx.Issue(JoinPath(path, "shape"),
              "expected Box, Sphere, Capsule, Cylinder or Plane, got " + DescribeJson(*shape));
    return nullptr;
}
} // namespace

std::optional<MeshValue> FieldTraits<std::shared_ptr<Mesh>>::Parse(const Json& value, ParseContext& ctx,
                                                                   const std::string& path) {
    // An empty MeshValue, with neither path nor shape, is a valid result that makes Apply clear
    // the field; nullopt is kept for failures.
    if (value.is_null()) return MeshValue{};
    if (value.is_object()) {
        auto shape = ParseShape(value, ctx, path);
        if (!shape) return std::nullopt;
        return MeshValue{{}, std::move(shape)};
    }
    // Only the path is stored. CheckAsset has to accept it as a Mesh here, and Apply fetches the
    // mesh itself through Resources.
    auto file = Detail::ParsePathString(value, ctx, path, "a mesh (a resource path or {\"shape\": ...})");
    if (!file || !ctx.CheckAsset(*file, typeid(Mesh), path)) return std::nullopt;
    return MeshValue{*file, nullptr};
}

// A built shape takes precedence over a path, and a value with neither sets the field to null. The
// shape pointer is copied, not the mesh, so every object this value is applied to shares one mesh.
void FieldTraits<std::shared_ptr<Mesh>>::Apply(std::shared_ptr<Mesh>& dst, const MeshValue& value,
                                               const ApplyContext&) {
    if (value.Shape)
        dst = value.Shape;
    else if (!value.Path.empty())
        // Meshes are shared between renderers; code that edits one edits it for all.
        dst = std::const_pointer_cast<Mesh>(Resources::Load<Mesh>(value.Path));
    else
        dst = nullptr;
}

std::optional<std::shared_ptr<Material>>
FieldTraits<std::shared_ptr<Material>>::Parse(const Json& value, ParseContext& ctx, const std::string& path) {
    // An optional that holds a null pointer: parsing succeeded and the field has no material.
    // Returning nullopt here would read as a failure.
    if (value.is_null()) return std::shared_ptr<Material>();
    if (!value.is_object()) {
        ctx.Issue(path,
                  "expected a material ({\"name\", \"color\", ...}) or null, got " + DescribeJson(value));
        return std::nullopt;
    }
    auto material = std::make_shared<Material>();
    bool ok = true;
    // For problems found in this function. Where a nested reader fails, the branches below only
    // clear ok, since that reader was given ctx and the path to report with.
    auto fail = [&](const std::string& at, const std::string& message) {
        ctx.Issue(at, message);
        ok = false;
    };
    // The setters refuse what the readers let through (a value outside a float's range).
    try {
        // A bad key clears ok and the loop carries on, so one pass can report several mistakes. An
        // exception from a setter is different: it leaves the loop, and the keys after it are not
        // looked at.
        for (auto& [key, item] : value.items()) {
            const std::string at = JoinPath(path, key);
            if (key == "name") {
                if (auto name = FieldTraits<std::string>::Parse(item, ctx, at))
                    material->SetName(*name);
                else
                    ok = false;
            } else if (key == "color") {
                if (auto color = FieldTraits<Color>::Parse(item, ctx, at))
                    material->SetColor({color->r, color->g, color->b, color->a});
                else
                    ok = false;
            } else if (key == "texture") {
                auto file = Detail::ParsePathString(item, ctx, at, "a texture path");
                if (file && ctx.CheckAsset(*file, typeid(TextureFile), at))
                    material->SetTexturePath(*file);
                else
                    ok = false;
            } else if (key == "unlit") {
                if (auto unlit = FieldTraits<bool>::Parse(item, ctx, at))
                    material->SetUnlit(*unlit);
                else
                    ok = false;
            } else if (key == "renderQueue") {
                if (auto queue = FieldTraits<int>::Parse(item, ctx, at))
                    material->SetRenderQueue(*queue);
                else
                    ok = false;
            } else if (key == "floats" || key == "vectors") {
                // Both groups share this branch because both map names to values; only the value
                // type differs. A group that isn't an object is reported once and skipped, and the
                // remaining keys are still read.
                if (!item.is_object()) {
                    fail(at, "expected an object of named values, got " + DescribeJson(item));
                    continue;
                }
                for (auto& [name, number] : item.items()) {
                    const std::string valueAt = JoinPath(at, name);
                    if (name.empty()) {
                        fail(valueAt, "a value needs a name");
                    } else if (key == "floats") {
                        if (auto f = FieldTraits<float>::Parse(number, ctx, valueAt))
                            material->SetFloat(name, *f);
                        else
                            ok = false;
                    } else if (auto v = FieldTraits<glm::vec4>::Parse(number, ctx, valueAt)) {
                        material->SetVector(name, *v);
                    } else {
                        ok = false;
                    }
                }
            } else if (key == "keywords") {
                if (auto words = FieldTraits<std::vector<std::string>>::Parse(item, ctx, at)) {
                    for (const auto& word : *words)
                        material->EnableKeyword(word);
                } else {
                    ok = false;
                }
            } else {
                fail(at, "unknown key \"" + key + "\" in a material");
            }
        }
    } catch (const std::invalid_argument& e) {
        fail(path, std::string("not a usable material (") + e.what() + ")");
    }
    // After any failure the partly filled material is dropped, so callers get either a material
    // with every written key applied or nothing.
    if (!ok) return std::nullopt;
    return material;
}

} // namespace Engine
