#pragma once

// How meshes and materials are written in content files (a MeshRenderer's two fields).
//
//   shared_ptr<Mesh>      "meshes/Head.json" (a mesh file's resource path, .json or .obj, read
//                         and checked with the file naming it), a built-in shape
//                         {"shape": "Box", "size": [x, y, z]}, {"shape": "Sphere", "radius": r},
//                         {"shape": "Capsule", "radius": r, "height": h} (along Y, caps
//                         included), {"shape": "Cylinder", "radius": r, "height": h},
//                         {"shape": "Plane", "width": w, "depth": d}; or null for none
//   shared_ptr<Material>  {"name", "color" (a colour), "texture" (an image's resource path),
//                         "unlit", "floats": {"_Specular": 0.3}, "vectors": {"_Emission":
//                         [r, g, b, a]}, "keywords": [...], "renderQueue"}, every key
//                         optional; or null for none
// The mesh or material written in a template is made once and shared by every instance and
// clone, as renderers share them.

#include "engine/data/FieldTraits.h"
#include "engine/display/Material.h"
#include "engine/display/Mesh.h"

#include <memory>

namespace Engine {

// A texture file, as far as checking is concerned: the renderer reads it by path.
struct TextureFile {};

struct MeshValue {
    std::string Path;            // a mesh file, loaded through Resources
    std::shared_ptr<Mesh> Shape; // or a built-in shape made while reading
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    using Stored = MeshValue;
    static std::string Kind() { return "Mesh"; }
    static std::optional<MeshValue> Parse(const Json& value, ParseContext& ctx, const std::string& path);
    static void Apply(std::shared_ptr<Mesh>& dst, const MeshValue& value, const ApplyContext&);
    static void Copy(const std::shared_ptr<Mesh>& src, std::shared_ptr<Mesh>& dst, const ObjectMap&) {
        dst = src;
    }
    static bool Equal(const std::shared_ptr<Mesh>& a, const std::shared_ptr<Mesh>& b, const ObjectMap*) {
        return a == b;
    }
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
    using Stored = std::shared_ptr<Material>;
    static std::string Kind() { return "Material"; }
    static std::optional<Stored> Parse(const Json& value, ParseContext& ctx, const std::string& path);
    static void Apply(std::shared_ptr<Material>& dst, const Stored& value, const ApplyContext&) {
        dst = value;
    }
    static void Copy(const Stored& src, Stored& dst, const ObjectMap&) { dst = src; }
    static bool Equal(const Stored& a, const Stored& b, const ObjectMap*) {
        return a == b || (a && b && *a == *b);
    }
};

} // namespace Engine
