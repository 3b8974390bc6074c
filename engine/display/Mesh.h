#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

// Triangle geometry in the engine's left-handed space: a triangle is front-facing when its
// corners run clockwise as seen from the front, so its outward normal is
// cross(b - a, c - a). Normals and uvs are per vertex; either may be empty. The renderer
// keeps its own copy on the GPU and re-uploads when Version() changes.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<glm::vec3>& Positions() const { return _positions; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec2>& Uvs() const { return _uvs; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

    // `normals` and `uvs` are empty or one per position; `indices` come in threes and each
    // names a position. Empty normals are computed from the triangles.
    void SetData(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
                 std::vector<std::uint32_t> indices);
    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();

    std::size_t VertexCount() const { return _positions.size(); }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    MeshBounds Bounds() const { return _bounds; }
    // Rises with every change of the data.
    std::uint64_t Version() const { return _version; }

    // ---- shapes, centred on the origin ----
    // An axis-aligned box; each face has its own vertices (flat normals) and a full 0..1 uv square.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // `segments` around the Y axis (>= 3), `rings` from pole to pole (>= 2).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along Y: total `height` includes both hemispherical caps, so height >= 2 * radius.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int capRings = 8);
    // Along Y with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // In the XZ plane facing +Y; `subdivisions` (>= 1) cells along each side.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);

    // ---- authored data; broken content raises ContentError naming `source` ----
    // {"name": "...", "positions": [x, y, z, ...], "normals": [...], "uvs": [u, v, ...],
    //  "indices": [...]} in engine space (clockwise front faces); normals and uvs optional.
    static std::shared_ptr<Mesh> FromJson(std::string_view text, const std::string& source = "<json>");
    // The OBJ lines v, vt, vn and f (polygons are fanned into triangles; indices may be
    // negative); other lines are skipped. OBJ is right-handed, so x is mirrored on the way in
    // (a model keeps its look instead of appearing mirrored) and each triangle's corner order
    // is reversed with it, which keeps its front faces front-facing.
    static std::shared_ptr<Mesh> FromObj(std::string_view text, const std::string& source = "<obj>");
    // By extension: .json or .obj.
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& path);

private:
    void Changed();

    std::string _name;
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<std::uint32_t> _indices;
    MeshBounds _bounds;
    std::uint64_t _version = 0;
};

} // namespace Engine
