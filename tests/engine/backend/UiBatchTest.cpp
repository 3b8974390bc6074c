/*
 * Checks the triangles that UiBatch builds, largely by geometry: one helper adds up their area and
 * the other asks whether a point is covered, so the tests need not know how a shape is cut up.
 * Rectangles go in with a colour, texture coordinates and perhaps a fill amount, and come out as
 * vertices, indices and runs that each use one texture. Y grows upward, so a fill from the top
 * starts at the larger y.
 */
#include "engine/backend/UiBatch.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Engine::Testing {
namespace {

// Half the absolute cross product of two edges is a triangle's area, whichever way it winds.
// Overlapping triangles count twice, so a total that matches the expected area also speaks against
// overlaps.
float Area(const UiBatch& b) {
    float area = 0;
    const auto& v = b.Vertices();
    const auto& idx = b.Indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec2 p = v[idx[t]].position, q = v[idx[t + 1]].position, r = v[idx[t + 2]].position;
        area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return area;
}

// Whether a point lies inside one of the batch's triangles.
bool Covers(const UiBatch& b, glm::vec2 point) {
    const auto& v = b.Vertices();
    const auto& idx = b.Indices();
    // The sign tells on which side of the line from a to c the point p lies; 0 means on the line.
    auto side = [](glm::vec2 a, glm::vec2 c, glm::vec2 p) {
        return (c.x - a.x) * (p.y - a.y) - (c.y - a.y) * (p.x - a.x);
    };
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec2 p = v[idx[t]].position, q = v[idx[t + 1]].position, r = v[idx[t + 2]].position;
        const float d1 = side(p, q, point), d2 = side(q, r, point), d3 = side(r, p, point);
        // Inside means on the same side of all three edges. Both signs are accepted because the
        // winding may be either way, and points on an edge count as covered.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

TEST(UiBatchTest, QuadsCarryColourAndUvsAndRunsSplitByTexture) {
    UiBatch b;
    b.SetTexture(1);
    b.AddQuad({10, 20, 30, 40}, {1, 0, 0, 0.5f}, {0.25f, 0.5f, 0.75f, 1.0f});
    b.AddQuad({0, 0, 1, 1}, {1, 1, 1, 1});
    b.SetTexture(2);
    b.AddQuad({0, 0, 1, 1}, {1, 1, 1, 1});
    b.SetTexture(1);
    // The zero width adds no geometry, and the texture change before it must not leave an empty
    // run behind, so two runs remain.
    b.AddQuad({0, 0, 0, 1}, {1, 1, 1, 1}); // empty: nothing added
    ASSERT_EQ(b.Runs().size(), 2u);
    EXPECT_EQ(b.Runs()[0].texture, 1u);
    EXPECT_EQ(b.Runs()[0].indexCount, 12u);
    // The first run holds two quads of six indices, so the second starts at index 12.
    EXPECT_EQ(b.Runs()[1].firstIndex, 12u);
    EXPECT_FLOAT_EQ(Area(b), 30 * 40 + 2);
    const UiVertex& first = b.Vertices()[0];
    EXPECT_EQ(first.position, glm::vec2(10, 20));
    EXPECT_EQ(first.uv, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(first.color, glm::vec4(1, 0, 0, 0.5f));
    // Corners go round the rectangle, which puts vertex 2 diagonally opposite vertex 0 at the
    // bottom-left.
    EXPECT_EQ(b.Vertices()[2].uv, glm::vec2(0.75f, 1.0f)) << "top-right corner";
    b.Clear();
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.Runs().empty());
}

TEST(UiBatchTest, LinearFillsCropFromTheirOriginWithMatchingUvs) {
    struct Case {
        QuadFill method;
        QuadFillOrigin origin;
        glm::vec2 inside, outside;
    };
    const ScreenRect rect{100, 100, 200, 100};
    const Case cases[] = {
        {QuadFill::Horizontal, QuadFillOrigin::Left, {110, 150}, {290, 150}},
        {QuadFill::Horizontal, QuadFillOrigin::Right, {290, 150}, {110, 150}},
        {QuadFill::Vertical, QuadFillOrigin::Bottom, {200, 110}, {200, 190}},
        {QuadFill::Vertical, QuadFillOrigin::Top, {200, 190}, {200, 110}},
    };
    for (const Case& c : cases) {
        UiBatch b;
        // A quarter from the left keeps x from 100 to 150, an area of 50 x 100 = 5000. At the cut,
        // u is (150 - 100) / 200 = 0.25: the picture is cropped, not squeezed into the smaller
        // quad.
        b.AddFilledQuad(rect, glm::vec4(1), {}, c.method, 0.25f, c.origin);
        EXPECT_NEAR(Area(b), 200 * 100 * 0.25f, 1e-2f);
        EXPECT_TRUE(Covers(b, c.inside));
        EXPECT_FALSE(Covers(b, c.outside));
        // uvs follow the place in the whole rectangle.
        for (const UiVertex& v : b.Vertices()) {
            EXPECT_NEAR(v.uv.x, (v.position.x - 100) / 200, 1e-5f);
            EXPECT_NEAR(v.uv.y, (v.position.y - 100) / 100, 1e-5f);
        }
    }
}

TEST(UiBatchTest, RadialFillSweepsItsShareOfTheRectangle) {
    const ScreenRect rect{0, 0, 100, 60}; // not square: corners are not at 45 degrees
    for (float amount : {0.1f, 0.25f, 0.3f, 0.5f, 0.7f, 0.95f, 1.0f}) {
        for (bool clockwise : {true, false}) {
            UiBatch b;
            b.AddFilledQuad(rect, glm::vec4(1), {}, QuadFill::Radial360, amount, QuadFillOrigin::Top,
                            clockwise);
            // The share of the area swept is not the share of the angle on a rectangle, so
            // check points by angle instead, plus the full-circle case by area.
            for (int k = 1; k < 36; ++k) {
                const float share = static_cast<float>(k) / 36.0f;
                // Points this close to the moving edge are left out, since rounding could put them
                // on either side. With an amount of 0.25, k = 9 falls exactly on the edge.
                if (std::abs(share - amount) < 0.02f) continue;
                // Clockwise from the top: angle measured from +Y toward +X.
                const float angle =
                    glm::half_pi<float>() + (clockwise ? -1.0f : 1.0f) * share * glm::two_pi<float>();
                // A circle of radius 20 about the centre stays inside the rectangle, whose
                // half-height is 30. A clockwise share of 0.25 gives angle 0, the point (70, 30)
                // to the right of the centre.
                const glm::vec2 p{50 + 20 * std::cos(angle), 30 + 20 * std::sin(angle)};
                EXPECT_EQ(Covers(b, p), share < amount) << "amount " << amount << " share " << share
                                                        << (clockwise ? " clockwise" : " counter-clockwise");
            }
            if (amount == 1.0f) EXPECT_NEAR(Area(b), 6000, 1e-1f);
        }
    }
    UiBatch none;
    none.AddFilledQuad(rect, glm::vec4(1), {}, QuadFill::Radial360, 0.0f, QuadFillOrigin::Top);
    // Comparisons with NaN are false, so a plain range check can let it through; like an amount of
    // 0, it must add nothing.
    none.AddFilledQuad(rect, glm::vec4(1), {}, QuadFill::Horizontal, std::nanf(""), QuadFillOrigin::Left);
    EXPECT_TRUE(none.Empty());
}

TEST(UiBatchTest, RadialFillFromTheRightCoversTheQuarterAboveIt) {
    UiBatch b;
    // Counter-clockwise a quarter from the right edge's middle: the top-right quarter.
    b.AddFilledQuad({0, 0, 100, 100}, glm::vec4(1), {}, QuadFill::Radial360, 0.25f, QuadFillOrigin::Right,
                    false);
    // The sweep starts at (100, 50) and ends at (50, 100), covering the 50 x 50 square between
    // them. Turning the wrong way would cover (90, 10) instead.
    EXPECT_NEAR(Area(b), 2500, 1e-2f);
    EXPECT_TRUE(Covers(b, {90, 90}));
    EXPECT_FALSE(Covers(b, {90, 10}));
    EXPECT_FALSE(Covers(b, {10, 90}));
}

} // namespace
} // namespace Engine::Testing
