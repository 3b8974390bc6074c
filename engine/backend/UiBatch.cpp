/*
 * Collects UI shapes as indexed triangles and groups the indices into runs that share a texture.
 * Both quad methods create their corners through Vertex, which derives uvs from position, and join
 * them through Triangle, which decides whether the current run continues. A shape is drawn with
 * the texture that was set before it was added, and runs keep insertion order.
 */
#include "engine/backend/UiBatch.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

// The current texture survives clearing, so the next shape uses it unless SetTexture is called.
void UiBatch::Clear() {
    _vertices.clear();
    _indices.clear();
    _runs.clear();
}

void UiBatch::SetTexture(std::uint32_t texture) {
    _texture = texture;
}

std::uint32_t UiBatch::Vertex(const glm::vec2& p, const ScreenRect& rect, const UvRect& uv,
                              const glm::vec4& color) {
    // uvs follow the point's place inside the whole rectangle, so cropped shapes stay aligned.
    const float fx = rect.width > 0 ? (p.x - rect.x) / rect.width : 0.0f;
    const float fy = rect.height > 0 ? (p.y - rect.y) / rect.height : 0.0f;
    // A point halfway across a rectangle with u0 = 0.2 and u1 = 0.6 gets u = 0.2 + 0.4 * 0.5 =
    // 0.4.
    _vertices.push_back({p, {uv.u0 + (uv.u1 - uv.u0) * fx, uv.v0 + (uv.v1 - uv.v0) * fy}, color});
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void UiBatch::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // A run opens with the first triangle after a texture change, not in SetTexture, so switching
    // textures without adding a shape leaves no empty run.
    if (_runs.empty() || _runs.back().texture != _texture)
        _runs.push_back({_texture, static_cast<std::uint32_t>(_indices.size()), 0});
    _indices.insert(_indices.end(), {a, b, c});
    _runs.back().indexCount += 3;
}

void UiBatch::AddQuad(const ScreenRect& rect, const glm::vec4& color, const UvRect& uv) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const std::uint32_t bl = Vertex({rect.x, rect.y}, rect, uv, color);
    const std::uint32_t br = Vertex({rect.x + rect.width, rect.y}, rect, uv, color);
    const std::uint32_t tr = Vertex({rect.x + rect.width, rect.y + rect.height}, rect, uv, color);
    const std::uint32_t tl = Vertex({rect.x, rect.y + rect.height}, rect, uv, color);
    Triangle(bl, br, tr);
    Triangle(bl, tr, tl);
}

void UiBatch::AddFilledQuad(const ScreenRect& rect, const glm::vec4& color, const UvRect& uv,
                            QuadFill method, float amount, QuadFillOrigin origin, bool clockwise) {
    // std::clamp would pass NaN through, so NaN is turned into an empty fill first.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return;
    if (method != QuadFill::Radial360) {
        ScreenRect part = rect;
        if (method == QuadFill::Horizontal) {
            part.width = rect.width * amount;
            // A fill from the right keeps the right edge fixed: x = 100, width = 200 and amount
            // 0.25 give a part 50 wide starting at 250.
            if (origin == QuadFillOrigin::Right) part.x = rect.x + rect.width - part.width;
        } else {
            part.height = rect.height * amount;
            if (origin == QuadFillOrigin::Top) part.y = rect.y + rect.height - part.height;
        }
        const std::uint32_t bl = Vertex({part.x, part.y}, rect, uv, color);
        const std::uint32_t br = Vertex({part.x + part.width, part.y}, rect, uv, color);
        const std::uint32_t tr = Vertex({part.x + part.width, part.y + part.height}, rect, uv, color);
        const std::uint32_t tl = Vertex({part.x, part.y + part.height}, rect, uv, color);
        Triangle(bl, br, tr);
        Triangle(bl, tr, tl);
        return;
    }

    // A fan from the centre along the rectangle's edge, through each corner it passes.
    const glm::vec2 center{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const glm::vec2 half{rect.width * 0.5f, rect.height * 0.5f};
    float start = 0;
    switch (origin) {
    case QuadFillOrigin::Right:
        start = 0;
        break;
    case QuadFillOrigin::Top:
        start = glm::half_pi<float>();
        break;
    case QuadFillOrigin::Left:
        start = glm::pi<float>();
        break;
    case QuadFillOrigin::Bottom:
        start = -glm::half_pi<float>();
        break;
    }
    // Angles grow counter-clockwise, so a clockwise sweep is negative. Its triangles wind
    // clockwise too, unlike those of the quads.
    const float sweep = amount * glm::two_pi<float>() * (clockwise ? -1.0f : 1.0f);
    auto edgePoint = [&](float angle) {
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        // The ray leaves through whichever side it meets first, hence the smaller distance. A
        // direction nearly parallel to a side would divide by almost zero, so that side gets a
        // huge distance instead.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return center + d * std::min(tx, ty);
    };
    // Corner angles (counter-clockwise from +X) that split the sweep into straight edges.
    const float a = std::atan2(half.y, half.x);
    const float cornerAngles[4] = {a, glm::pi<float>() - a, glm::pi<float>() + a, glm::two_pi<float>() - a};
    const std::uint32_t c = Vertex(center, rect, uv, color);
    std::uint32_t previous = Vertex(edgePoint(start), rect, uv, color);
    float done = 0;
    const float total = std::abs(sweep);
    // For a square half filled clockwise from the top, the steps are 45, 90 and 45 degrees, giving
    // three triangles. The tolerance keeps rounding from adding a sliver at the end.
    while (done < total - 1e-6f) {
        // Next corner in the sweep direction, or the end of the sweep.
        const float at = start + (clockwise ? -done : done);
        float step = total - done;
        for (float corner : cornerAngles) {
            float delta = std::fmod(clockwise ? at - corner : corner - at, glm::two_pi<float>());
            if (delta < 0) delta += glm::two_pi<float>();
            // Skips the corner the sweep is standing on; otherwise the step could be zero and the
            // loop would not advance.
            if (delta > 1e-5f) step = std::min(step, delta);
        }
        done += step;
        const std::uint32_t next = Vertex(edgePoint(start + (clockwise ? -done : done)), rect, uv, color);
        Triangle(c, previous, next);
        previous = next;
    }
}

} // namespace Engine
