#pragma once

#include "engine/display/Screen.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

struct UiVertex {
    glm::vec2 position; // screen pixels, origin bottom-left
    glm::vec2 uv;
    glm::vec4 color;
};

// A part of a texture in uv units (0..1, origin bottom-left).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

enum class QuadFill { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal fills from Left or Right, Vertical from Bottom or Top,
// Radial360 from the middle of that edge around the centre.
enum class QuadFillOrigin { Left, Right, Bottom, Top };

// UI geometry waiting to be drawn: coloured, textured triangles in screen pixels, kept in
// runs that share a texture. The GL side uploads it once per frame; this side is plain data.
// Clearing keeps the storage, so a steady UI allocates nothing.
class UiBatch {
public:
    struct Run {
        std::uint32_t texture;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };

    void Clear();

    // Later geometry samples `texture` (a renderer texture id).
    void SetTexture(std::uint32_t texture);
    std::uint32_t Texture() const { return _texture; }

    void AddQuad(const ScreenRect& rect, const glm::vec4& color, const UvRect& uv = {});
    // The part of the quad that `amount` (clamped to 0..1) fills, its uvs cropped to match.
    // Radial fills sweep clockwise or counter-clockwise from the origin edge's middle.
    void AddFilledQuad(const ScreenRect& rect, const glm::vec4& color, const UvRect& uv, QuadFill method,
                       float amount, QuadFillOrigin origin, bool clockwise = true);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<Run>& Runs() const { return _runs; }
    bool Empty() const { return _indices.empty(); }

private:
    std::uint32_t Vertex(const glm::vec2& p, const ScreenRect& rect, const UvRect& uv,
                         const glm::vec4& color);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<Run> _runs;
    std::uint32_t _texture = 0;
};

} // namespace Engine
