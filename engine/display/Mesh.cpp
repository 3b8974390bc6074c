/*
 * Builds triangle geometry and keeps a mesh's derived state in step with it. Shape factories
 * append vertices and triangles to a local Builder, mostly through Revolve, Cap or Face, while the
 * JSON and OBJ readers fill plain arrays and turn bad content into ContentError. Both routes end
 * in SetData, which checks the arrays, stores them, fills in missing normals and calls Changed to
 * refresh bounds and version. Load picks a reader by file extension.
 */
#include "engine/display/Mesh.h"

#include "engine/core/ContentErrors.h"

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Collects one shape's arrays before they become a Mesh. Vertex grows positions, normals and uvs
// together, so they stay the same length and one index serves all three. Vertices must be added
// before a Triangle that names them, because Triangle reads their positions.
struct Builder {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Returns the new vertex's index, which callers keep for Triangle or work out from the size
    // before a batch.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // Skips slivers (the pole of a sphere collapses one corner onto another).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The cross product's length is twice the area, and its square is compared here, so a
        // triangle under about 5e-8 square units is dropped. The limit is absolute and does not
        // scale with the shape. Vertices of a dropped triangle stay in the arrays.
        const glm::vec3 cross = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(cross, cross) < 1e-14f) return;
        indices.insert(indices.end(), {a, b, c});
    }
    // A rectangle facing `normal`, `up` lying in it; corners go bottom-left, top-left,
    // top-right, bottom-right as seen from the front: clockwise.
    void Face(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& up, const glm::vec3& size) {
        // For a face towards -Z with up +Y this gives +X, which is to the right of a viewer in
        // front of it in left-handed space.
        const glm::vec3 right = glm::cross(up, -normal);
        // The dot product with the absolute axis picks the one component of `size` that lies along
        // it, so `normal` and `up` must be unit coordinate axes. For size (2, 1, 4) and the +X
        // face, right is +Z and the half width is 2.
        const glm::vec3 r = right * (glm::dot(glm::abs(right), size) * 0.5f);
        const glm::vec3 u = up * (glm::dot(glm::abs(up), size) * 0.5f);
        const std::uint32_t bl = Vertex(center - r - u, normal, {0, 0});
        const std::uint32_t tl = Vertex(center - r + u, normal, {0, 1});
        const std::uint32_t tr = Vertex(center + r + u, normal, {1, 1});
        const std::uint32_t br = Vertex(center + r - u, normal, {1, 0});
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }

    // Moves the arrays out, so a Builder makes one mesh and is then spent. Normals are supplied,
    // so SetData keeps them instead of computing smooth ones.
    std::shared_ptr<Mesh> Make(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
        return mesh;
    }
};

// One circle of a surface of revolution around Y: its height, radius, the normal's vertical
// and radial parts, and its v texture coordinate.
struct Ring {
    // The two normal parts need not form a unit vector, since Revolve normalizes them, but they
    // must not both be zero.
    float y, radius, normalY, normalRadial, v;
};

// Rings from top to bottom, joined by quads; the seam column is duplicated for the uvs.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
    // Indices are offset by what the builder already holds, so a surface can be appended to
    // earlier geometry.
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    // One column more than there are segments: the last lies on the first in space but has u = 1
    // instead of 0. Sharing them would squeeze the whole texture backwards into the final segment.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const Ring& ring : rings) {
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float theta = u * glm::two_pi<float>();
            const float s = std::sin(theta), c = std::cos(theta);
            b.Vertex({ring.radius * s, ring.y, ring.radius * c},
                     glm::normalize(glm::vec3(ring.normalRadial * s, ring.normalY, ring.normalRadial * c)),
                     {u, ring.v});
        }
    }
    // Growing theta moves to the left of a viewer outside the surface; the next ring is below.
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // Ring i, column j sits at first + i * columns + j. With 4 segments there are 5
            // columns, so from first = 0, ring 1, column 2 gives tr 7, tl 8, br 12 and bl 13.
            const std::uint32_t tr = first + i * columns + j, tl = tr + 1;
            const std::uint32_t br = tr + columns, bl = br + 1;
            // At a pole one of these two triangles has coinciding corners and Triangle drops it.
            // The default sphere therefore has 24 * 16 * 2 - 48 = 720 triangles.
            b.Triangle(bl, tl, tr);
            b.Triangle(bl, tr, br);
        }
    }
}

// A flat disc at height `y` facing up (+Y) or down.
void Cap(Builder& b, float y, float radius, int segments, bool up) {
    const glm::vec3 normal{0, up ? 1.0f : -1.0f, 0};
    // The disc gets its own centre and rim vertices even where a side wall has the same positions,
    // because its normals point along Y and sharing would round off the edge.
    const std::uint32_t center = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float theta = static_cast<float>(j) / static_cast<float>(segments) * glm::two_pi<float>();
        const float s = std::sin(theta), c = std::cos(theta);
        b.Vertex({radius * s, y, radius * c}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    // Seen from above, growing theta turns clockwise.
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        // The bottom disc is seen from below, where the same order would run anticlockwise, so its
        // last two corners are swapped.
        if (up)
            b.Triangle(center, first + j, first + j + 1);
        else
            b.Triangle(center, first + j + 1, first + j);
    }
}

void CheckPositive(float value, const char* name) {
    // The comparison is negated so that NaN, for which every ordering test is false, is refused
    // too. The name becomes the exception's message.
    if (!(value > 0.0f) || !std::isfinite(value)) throw std::invalid_argument(name);
}

// Profile of a capsule from top to bottom. The upper cap is centred at +halfCylinder and the lower
// at -halfCylinder; no rings are added for the straight part, because Revolve joins the two
// equators into its wall.
std::vector<Ring> Hemispheres(float radius, float halfCylinder, int capRings, float totalHeight) {
    std::vector<Ring> rings;
    auto add = [&](float phi, float offset) {
        // Since y runs from totalHeight / 2 down to its negative, v runs from 1 to 0 in proportion
        // to height. With radius 0.5 and height 2, the upper equator is at y = 0.5 and gets v =
        // 0.75.
        const float y = std::cos(phi) * radius + offset;
        rings.push_back({y, std::sin(phi) * radius, std::cos(phi), std::sin(phi), 0.5f + y / totalHeight});
    };
    for (int k = 0; k <= capRings; ++k)
        add(static_cast<float>(k) / static_cast<float>(capRings) * glm::half_pi<float>(), halfCylinder);
    // Without a straight part both equators coincide, so the second is skipped. With 8 cap rings
    // that makes 17 rings instead of 18.
    for (int k = halfCylinder > 0 ? 0 : 1; k <= capRings; ++k)
        add(glm::half_pi<float>() +
                static_cast<float>(k) / static_cast<float>(capRings) * glm::half_pi<float>(),
            -halfCylinder);
    return rings;
}

// Marked noreturn because callers use it as the end of a failed check and carry on below as if the
// check had passed.
[[noreturn]] void Fail(const std::string& source, const std::string& path, const std::string& message) {
    throw ContentError(source, path, message);
}

// Reads one flat number array whose length must be a multiple of `group`. An absent optional key
// gives an empty result, the same as an empty array, and callers take that to mean no data.
std::vector<float> Floats(const Json& doc, const char* key, std::size_t group, const std::string& source,
                          bool required) {
    std::vector<float> out;
    const auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) Fail(source, key, "missing");
        return out;
    }
    if (!it->is_array()) Fail(source, key, "must be an array of numbers");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        // A double beyond float range (1e39) would become an infinite coordinate.
        if (!v.is_number() || !std::isfinite(v.get<float>()))
            Fail(source, std::string(key) + "[" + std::to_string(i) + "]", "must be a finite number");
        out.push_back(v.get<float>());
    }
    // Seven numbers in groups of three leave a remainder of 1 and are refused, so callers can
    // divide by the group size without losing values.
    if (out.size() % group != 0)
        Fail(source, key,
             "holds " + std::to_string(out.size()) + " numbers, not a multiple of " + std::to_string(group));
    return out;
}

bool ParseFloat(std::string_view text, float& out) {
    // std::from_chars for float is not in every standard library this builds with.
    std::string copy(text);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // The whole word must be consumed, so "1.5x" fails. The empty check is needed because an empty
    // word also leaves `end` at the terminator, and isfinite refuses "inf", "nan" and values that
    // overflow.
    return end && *end == '\0' && !copy.empty() && std::isfinite(out);
}

// Splits on spaces, tabs and carriage returns, so files with Windows line endings read the same.
// The views point into the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        // Trailing blanks leave j equal to i, which would otherwise add an empty word.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

} // namespace

void Mesh::SetData(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                   std::vector<glm::vec2> uvs, std::vector<std::uint32_t> indices) {
    // Everything is checked before anything is stored, so a throw leaves the mesh as it was.
    if (!normals.empty() && normals.size() != positions.size()) throw std::invalid_argument("normals");
    if (!uvs.empty() && uvs.size() != positions.size()) throw std::invalid_argument("uvs");
    if (indices.size() % 3 != 0) throw std::invalid_argument("indices");
    for (std::uint32_t index : indices)
        if (index >= positions.size()) throw std::invalid_argument("indices");
    _positions = std::move(positions);
    _normals = std::move(normals);
    _uvs = std::move(uvs);
    _indices = std::move(indices);
    // RecalculateNormals calls Changed itself, so the version rises by two on this path. Compare
    // versions for difference, not for a step of one.
    if (_normals.empty() && !_positions.empty()) RecalculateNormals();
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(_positions.size(), glm::vec3(0.0f));
    // Sums each triangle's normal into its three corners, then normalizes. Corners that share an
    // index blend smoothly; vertices at the same place with different indices keep separate
    // normals and show a crease.
    for (std::size_t t = 0; t + 2 < _indices.size(); t += 3) {
        const std::uint32_t a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        // The cross product's length is twice the area: larger triangles weigh more.
        const glm::vec3 n = glm::cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    // A vertex used by no triangle, or whose normals cancel out, has a zero sum that cannot be
    // normalized, so it points up.
    for (glm::vec3& n : sums)
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    _normals = std::move(sums);
    Changed();
}

// Must run after any change to the geometry arrays, since the bounds are stored rather than
// computed on request.
void Mesh::Changed() {
    ++_version;
    if (_positions.empty()) {
        _bounds = {};
        return;
    }
    // Starts from a real vertex, not from zero: a mesh spanning x from 5 to 7 would otherwise get
    // bounds that reach back to the origin.
    _bounds = {_positions[0], _positions[0]};
    for (const glm::vec3& p : _positions) {
        _bounds.min = glm::min(_bounds.min, p);
        _bounds.max = glm::max(_bounds.max, p);
    }
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    CheckPositive(size.x, "size");
    CheckPositive(size.y, "size");
    CheckPositive(size.z, "size");
    Builder b;
    // Each face centre lies half the size out along its normal, and Face takes the other two
    // extents from `size`. Four vertices per face make 24 in total.
    const glm::vec3 h = size * 0.5f;
    b.Face({h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, size);
    b.Face({-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, size);
    b.Face({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, size);
    b.Face({0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, size);
    b.Face({0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, size);
    b.Face({0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, size);
    return b.Make("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    CheckPositive(radius, "radius");
    if (segments < 3) throw std::invalid_argument("segments");
    // A single band would run from pole to pole and enclose nothing.
    if (rings < 2) throw std::invalid_argument("rings");
    std::vector<Ring> list;
    // k counts down from the +Y pole, and `rings` bands need rings + 1 circles. On a sphere the
    // normal is the position divided by the radius, hence the same cosine and sine.
    for (int k = 0; k <= rings; ++k) {
        const float phi = static_cast<float>(k) / static_cast<float>(rings) * glm::pi<float>();
        list.push_back({std::cos(phi) * radius, std::sin(phi) * radius, std::cos(phi), std::sin(phi),
                        1.0f - static_cast<float>(k) / static_cast<float>(rings)});
    }
    Builder b;
    Revolve(b, list, segments);
    return b.Make("Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    CheckPositive(radius, "radius");
    // A height of exactly twice the radius is allowed: the straight part is then zero and
    // Hemispheres yields a sphere.
    if (!(height >= 2.0f * radius) || !std::isfinite(height)) throw std::invalid_argument("height");
    if (segments < 3) throw std::invalid_argument("segments");
    if (capRings < 1) throw std::invalid_argument("capRings");
    Builder b;
    Revolve(b, Hemispheres(radius, height * 0.5f - radius, capRings, height), segments);
    return b.Make("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    CheckPositive(radius, "radius");
    CheckPositive(height, "height");
    if (segments < 3) throw std::invalid_argument("segments");
    Builder b;
    const float h = height * 0.5f;
    // The wall's normals are horizontal. The caps add their own rims, so the default cylinder has
    // 2 * 25 + 2 * 26 = 102 vertices.
    Revolve(b, {{h, radius, 0, 1, 1}, {-h, radius, 0, 1, 0}}, segments);
    Cap(b, h, radius, segments, true);
    Cap(b, -h, radius, segments, false);
    return b.Make("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    CheckPositive(width, "width");
    CheckPositive(depth, "depth");
    if (subdivisions < 1) throw std::invalid_argument("subdivisions");
    Builder b;
    const auto n = static_cast<std::uint32_t>(subdivisions);
    for (std::uint32_t iz = 0; iz <= n; ++iz) {
        for (std::uint32_t ix = 0; ix <= n; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(n);
            const float v = static_cast<float>(iz) / static_cast<float>(n);
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    // Seen from above with +Z up the screen, +X is to the right.
    for (std::uint32_t iz = 0; iz < n; ++iz) {
        for (std::uint32_t ix = 0; ix < n; ++ix) {
            // Rows of n + 1 vertices run along +X and successive rows go towards +Z. For n = 2,
            // the cell at ix = 1, iz = 1 has bl 4, br 5, tl 7 and tr 8. This counts from zero, so
            // the grid must come first in the builder.
            const std::uint32_t bl = iz * (n + 1) + ix, br = bl + 1;
            const std::uint32_t tl = bl + n + 1, tr = tl + 1;
            b.Triangle(bl, tl, tr);
            b.Triangle(bl, tr, br);
        }
    }
    return b.Make("Plane");
}

// Repeats the checks SetData would make, so that broken content is reported as a ContentError with
// the key at fault rather than as a bare invalid_argument. Empty positions with empty indices are
// accepted and give an empty mesh.
std::shared_ptr<Mesh> Mesh::FromJson(std::string_view text, const std::string& source) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // The whole family: a number beyond a double's range is out_of_range, not parse_error.
        Fail(source, "", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) Fail(source, "", "a mesh is a JSON object");
    const std::vector<float> p = Floats(doc, "positions", 3, source, true);
    const std::vector<float> n = Floats(doc, "normals", 3, source, false);
    const std::vector<float> t = Floats(doc, "uvs", 2, source, false);
    const std::size_t count = p.size() / 3;
    if (!n.empty() && n.size() / 3 != count) Fail(source, "normals", "needs one normal per position");
    if (!t.empty() && t.size() / 2 != count) Fail(source, "uvs", "needs one uv per position");
    std::vector<std::uint32_t> indices;
    const auto idx = doc.find("indices");
    if (idx == doc.end()) Fail(source, "indices", "missing");
    if (!idx->is_array() || idx->size() % 3 != 0)
        Fail(source, "indices", "must be an array of whole numbers in threes");
    for (std::size_t i = 0; i < idx->size(); ++i) {
        const Json& v = (*idx)[i];
        // Negative and fractional numbers are not unsigned, so they fail here. The range test is
        // done in 64 bits before narrowing; otherwise 4294967296 would wrap to 0 and pass.
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() >= count)
            Fail(source, "indices[" + std::to_string(i) + "]",
                 "must name a position (0 to " + std::to_string(count) + " exclusive)");
        indices.push_back(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
    }
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    for (std::size_t i = 0; i < count; ++i) {
        positions.emplace_back(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
        if (!n.empty()) normals.emplace_back(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
        if (!t.empty()) uvs.emplace_back(t[i * 2], t[i * 2 + 1]);
    }
    std::string name = "Mesh";
    if (const auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string()) Fail(source, "name", "must be a string");
        name = it->get<std::string>();
    }
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
}

// OBJ numbers positions, uvs and normals separately, while a Mesh has one index per vertex. The
// raw lists v, vt and vn are therefore recombined: each distinct triple used by a face corner
// becomes one output vertex, and `seen` maps the triple to its index.
std::shared_ptr<Mesh> Mesh::FromObj(std::string_view text, const std::string& source) {
    std::vector<glm::vec3> v, vn;
    std::vector<glm::vec2> vt;
    std::map<std::tuple<int, int, int>, std::uint32_t> seen;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    bool anyUv = false, allNormals = true;

    int lineNo = 0;
    std::size_t start = 0;
    // The bound includes text.size() so that a last line without a newline is handled; start then
    // moves past the size and ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        const auto words = Words(line.substr(0, std::min(line.find('#'), line.size())));
        if (words.empty()) continue;
        const std::string_view kind = words[0];
        auto numbers = [&](std::size_t want) {
            // Extra values on the line are ignored, such as a fourth coordinate after x, y and z.
            if (words.size() < want + 1)
                Fail(source, where, std::string(kind) + " needs " + std::to_string(want) + " numbers");
            std::vector<float> out(want);
            for (std::size_t i = 0; i < want; ++i)
                if (!ParseFloat(words[i + 1], out[i]))
                    Fail(source, where, "\"" + std::string(words[i + 1]) + "\" is not a number");
            return out;
        };
        if (kind == "v") {
            const auto f = numbers(3);
            v.emplace_back(-f[0], f[1], f[2]);
        } else if (kind == "vt") {
            const auto f = numbers(2);
            vt.emplace_back(f[0], f[1]);
        } else if (kind == "vn") {
            const auto f = numbers(3);
            vn.emplace_back(-f[0], f[1], f[2]);
        } else if (kind == "f") {
            if (words.size() < 4) Fail(source, where, "a face needs at least three corners");
            std::vector<std::uint32_t> corners;
            for (std::size_t w = 1; w < words.size(); ++w) {
                // Zero marks an absent part, which is unambiguous because OBJ counts from 1 and a
                // written 0 is refused below.
                int refs[3] = {0, 0, 0};
                std::size_t part = 0, pos = 0;
                const std::string_view word = words[w];
                // Parts come in the order position, uv, normal. In "3//2" the middle piece is
                // empty and leaves refs as {3, 0, 2}; in "3" the loop stops after the first part.
                while (part < 3) {
                    const std::size_t slash = std::min(word.find('/', pos), word.size());
                    const std::string_view piece = word.substr(pos, slash - pos);
                    if (!piece.empty()) {
                        int value = 0;
                        const auto [ptr, ec] =
                            std::from_chars(piece.data(), piece.data() + piece.size(), value);
                        if (ec != std::errc() || ptr != piece.data() + piece.size() || value == 0)
                            Fail(source, where, "\"" + std::string(word) + "\" is not a face corner");
                        const int size = static_cast<int>(part == 0   ? v.size()
                                                          : part == 1 ? vt.size()
                                                                      : vn.size());
                        // Negative references count back from the newest element read so far: with
                        // 8 positions, -1 gives 8 and -3 gives 6. Because sizes are taken at this
                        // line, a face cannot refer to elements that follow it.
                        const int resolved = value < 0 ? size + value + 1 : value;
                        if (resolved < 1 || resolved > size)
                            Fail(source, where, "\"" + std::string(word) + "\" refers to a missing element");
                        refs[part] = resolved;
                    } else if (part == 0) {
                        Fail(source, where, "\"" + std::string(word) + "\" has no position");
                    }
                    ++part;
                    if (slash >= word.size()) break;
                    pos = slash + 1;
                }
                const auto key = std::make_tuple(refs[0], refs[1], refs[2]);
                auto found = seen.find(key);
                if (found == seen.end()) {
                    positions.push_back(v[static_cast<std::size_t>(refs[0] - 1)]);
                    // A missing uv or normal gets a placeholder to keep the arrays as long as the
                    // positions.
                    uvs.push_back(refs[1] ? vt[static_cast<std::size_t>(refs[1] - 1)] : glm::vec2(0.0f));
                    normals.push_back(refs[2] ? vn[static_cast<std::size_t>(refs[2] - 1)] : glm::vec3(0.0f));
                    anyUv |= refs[1] != 0;
                    allNormals &= refs[2] != 0;
                    found = seen.emplace(key, static_cast<std::uint32_t>(positions.size() - 1)).first;
                }
                corners.push_back(found->second);
            }
            // Mirroring x turned the corner order around; reverse it back.
            for (std::size_t k = 1; k + 1 < corners.size(); ++k)
                indices.insert(indices.end(), {corners[0], corners[k + 1], corners[k]});
        }
    }
    if (indices.empty()) Fail(source, "", "no faces");
    auto mesh = std::make_shared<Mesh>(std::filesystem::path(source).stem().string());
    // One corner without a normal discards them all, and SetData computes a full set, since zero
    // placeholders cannot be lit. Uvs are dropped only if no corner had one.
    mesh->SetData(std::move(positions), allNormals ? std::move(normals) : std::vector<glm::vec3>{},
                  anyUv ? std::move(uvs) : std::vector<glm::vec2>{}, std::move(indices));
    return mesh;
}

// The path is passed on as the source, so parse errors name the file and an OBJ mesh takes its
// name from the file's stem.
std::shared_ptr<Mesh> Mesh::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path.string(), "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The comparison is case-sensitive, so ".OBJ" ends in the error below.
    const std::string ext = path.extension().string();
    if (ext == ".json") return FromJson(text.str(), path.string());
    if (ext == ".obj") return FromObj(text.str(), path.string());
    throw ContentError(path.string(), "", "unknown mesh format \"" + ext + "\" (.json or .obj)");
}

} // namespace Engine
