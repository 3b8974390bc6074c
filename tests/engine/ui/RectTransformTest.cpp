/*
 * Checks how anchors, pivot, position and size turn into a rectangle, and how that rectangle maps
 * to screen pixels and back. Rect is the layout result in the parent's space, measured from the
 * parent's lower-left corner. WorldRect adds the canvas factor, rotation and scale and gives the
 * enclosing box on screen. The tests read both right after calling setters, without running a
 * frame, so the values have to be up to date on demand.
 */
#include "UiTestScene.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>

using namespace Engine;

namespace {
// The case tables fill this by position, so reordering the fields would silently change every row.
struct Layout {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};
// Position and size are written last, so the row's values stand whatever setting the anchors or
// the pivot does to them.
void Apply(RectTransform& rt, const Layout& l) {
    rt.SetAnchors(l.anchorMin, l.anchorMax);
    rt.SetPivot(l.pivot);
    rt.SetAnchoredPosition(l.anchoredPosition);
    rt.SetSizeDelta(l.sizeDelta);
}
} // namespace

class RectTransformTest : public UiScene {};

TEST_F(RectTransformTest, AnchorsPivotAndPositionGiveTheExpectedRectangleOnTwoScreens) {
    struct Case {
        const char* name;
        Layout layout;
        // A function of the canvas size, so that one row can be checked on both screens.
        std::function<UiRect(float W, float H)> expected;
    };
    // Size is the anchor span times the parent size plus sizeDelta. The pivot sits at its share of
    // the anchor area plus anchoredPosition, and the lower-left corner is the pivot point minus
    // pivot times size. For the insets row at W = 540: width 540 - 40 = 500, pivot point 270 - 10
    // = 260, left edge 260 - 250 = 10.
    const Case cases[] = {
        {"stretched, no offsets",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         [](float W, float H) {
             return UiRect{0, 0, W, H};
         }},
        {"stretched with insets",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}},
         [](float W, float H) {
             return UiRect{10, 20, W - 40, H - 60};
         }},
        {"centre point, centre pivot",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         [](float W, float H) {
             return UiRect{W / 2 - 100, H / 2 - 50, 200, 100};
         }},
        {"centre point, pivot lower-left, moved",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {15, -25}, {200, 100}},
         [](float W, float H) {
             return UiRect{W / 2 + 15, H / 2 - 25, 200, 100};
         }},
        {"upper-right corner inset",
         {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}},
         [](float W, float H) {
             return UiRect{W - 120, H - 70, 100, 50};
         }},
        {"bottom bar stretched across",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 120}},
         [](float W, float) {
             return UiRect{20, 30, W - 40, 120};
         }},
        {"right half, pivot top",
         {{0.5f, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}},
         [](float W, float H) {
             return UiRect{W / 2, 0, W / 2, H};
         }},
    };
    for (const auto screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2340)}) {
        UiScreen::SetSize(screen.x, screen.y);
        const auto W = static_cast<float>(screen.x), H = static_cast<float>(screen.y);
        ExpectRect(canvas->GetRectTransform().Rect(), {0, 0, W, H}, "canvas");
        for (const Case& c : cases) {
            auto* object = CreateUiObject(c.name, canvasObject);
            Apply(RectTransformOf(*object), c.layout);
            const std::string what =
                std::string(c.name) + " on " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
            ExpectRect(RectTransformOf(*object).Rect(), c.expected(W, H), what);
            // Without scaling or rotation, screen pixels are canvas units.
            ExpectRect(RectTransformOf(*object).WorldRect(), c.expected(W, H), what + " (screen)");
            // Removed at once, so each case is laid out without the earlier ones on the canvas.
            GameObject::DestroyImmediate(object);
        }
    }
}

TEST_F(RectTransformTest, ChildRectanglesAreInTheParentsLocalSpace) {
    auto* panel = CreateUiObject("Panel", canvasObject);
    Apply(RectTransformOf(*panel), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 400}});
    auto* child = CreateUiObject("RightHalf", panel);
    Apply(RectTransformOf(*child), {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    // The right half of the 300x400 panel is x 150..300 and y 0..400. Taking 20 off each dimension
    // around the centre leaves 10 on every side, hence 160 and 10 with a size of 130x380. On
    // screen the panel's corner is added: 120 + 160 = 280 and 280 + 10 = 290.
    ExpectRect(RectTransformOf(*child).Rect(), {160, 10, 130, 380}, "local");
    // The panel's lower-left corner is at (120, 280) on a 540x960 screen.
    ExpectRect(RectTransformOf(*child).WorldRect(), {280, 290, 130, 380}, "screen");
}

TEST_F(RectTransformTest, EdgeOffsetsAgreeWithSizeDeltaAndAnchoredPosition) {
    auto* object = CreateUiObject("Box", canvasObject);
    auto& rt = RectTransformOf(*object);
    rt.SetAnchors({0.2f, 0.1f}, {0.8f, 0.3f});
    rt.SetPivot({0.25f, 0.75f});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, 40});
    EXPECT_EQ(rt.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt.OffsetMax(), glm::vec2(-30, 40));
    // sizeDelta is offsetMax minus offsetMin, and anchoredPosition is offsetMin plus pivot times
    // sizeDelta: 10 + 0.25 * -40 = 0 and 20 + 0.75 * 20 = 35.
    EXPECT_EQ(rt.SizeDelta(), glm::vec2(-40, 20));
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(0, 35));
    // Anchor area on 540x960: x 108..432, y 96..288; the edges move by the offsets.
    ExpectRect(rt.Rect(), {118, 116, 284, 212}, "rect");

    rt.Stretch(); // zero offsets fill the parent
    ExpectRect(rt.Rect(), {0, 0, 540, 960}, "stretched");
    EXPECT_EQ(rt.OffsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt.OffsetMax(), glm::vec2(0, 0));

    // With both anchors on one point the anchor area has no width, so the size comes from
    // sizeDelta alone.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 120);
    EXPECT_FLOAT_EQ(rt.Rect().width, 120);
}

TEST_F(RectTransformTest, ScaleFactorRotationAndScaleMapToScreenPixels) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetScaleFactor(2);
    auto* object = CreateUiObject("Box", canvasObject);
    auto& rt = Place(object, {10, 20, 100, 50});
    ExpectRect(rt.Rect(), {10, 20, 100, 50}, "canvas units");
    ExpectRect(rt.WorldRect(), {20, 40, 200, 100}, "pixels");

    rt.SetPivot({0.5f, 0.5f}); // keeps the anchored position: the centre is now at (10, 20)
    rt.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // The centre is at (20, 40) in pixels. The 200x100 box turns into 100x200 around it, so it
    // starts at 20 - 50 = -30 and 40 - 100 = -60.
    ExpectRect(rt.WorldRect(), {-30, -60, 100, 200}, "rotated a quarter turn about the centre");

    glm::vec2 local;
    ASSERT_TRUE(rt.ScreenPointToLocalPointInRectangle({20, 40}, local));
    // Local points count from the rectangle's lower-left corner and not from its pivot, so the
    // centre of 100x50 is (50, 25).
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 25, 1e-3);
    // Counter-clockwise quarter turn: the local +x edge points up on screen.
    ASSERT_TRUE(rt.ScreenPointToLocalPointInRectangle({20, 130}, local));
    // 90 pixels up are 45 canvas units along local x, and 50 + 45 = 95.
    EXPECT_NEAR(local.x, 95, 1e-3);
    EXPECT_NEAR(local.y, 25, 1e-3);
    EXPECT_TRUE(rt.RectangleContainsScreenPoint({20, 130}));
    // 80 pixels to the right of the centre. The unrotated box reaches 100 pixels that way, the
    // rotated one only 50, so this fails if the test ignores rotation.
    EXPECT_FALSE(rt.RectangleContainsScreenPoint({100, 40}));

    rt.SetLocalRotation(glm::quat(1, 0, 0, 0));
    rt.SetLocalScale({0.5f, 0.5f, 1});
    // 200x100 pixels shrink to 100x50 around (20, 40), which puts the corner at (-30, 15).
    ExpectRect(rt.WorldRect(), {-30, 15, 100, 50}, "scaled about the centre");
    ExpectRect(rt.Rect(), {-40, -5, 100, 50}, "layout rectangle ignores own scale");

    rt.SetLocalScale({1, 1, 1});
    // Turned about the y axis the rectangle has no width on screen, so a screen point has no
    // single local point and the conversion must report failure.
    rt.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_FALSE(rt.ScreenPointToLocalPointInRectangle({20, 40}, local)) << "edge-on";
    EXPECT_FALSE(rt.RectangleContainsScreenPoint({20, 40}));
}

TEST_F(RectTransformTest, WindowCoordinatesFlipToScreenCoordinates) {
    UiScreen::SetSize(1080, 2340);
    // Window y counts down from the top and screen y up from the bottom, so y becomes height minus
    // y and x is kept. The same step undoes itself: 500 becomes 1840 and then 500 again.
    EXPECT_EQ(UiScreen::WindowToScreenPoint({100, 0}), glm::vec2(100, 2340));
    EXPECT_EQ(UiScreen::WindowToScreenPoint({100, 2340}), glm::vec2(100, 0));
    EXPECT_EQ(UiScreen::ScreenToWindowPoint(UiScreen::WindowToScreenPoint({7, 500})), glm::vec2(7, 500));
    EXPECT_THROW(UiScreen::SetSize(0, 10), std::invalid_argument);
}

TEST_F(RectTransformTest, SiblingIndexComesFromTheObject) {
    auto* a = CreateUiObject("A", canvasObject);
    auto* b = CreateUiObject("B", canvasObject);
    // Indices start at 0 in creation order, which relies on the scene's canvas having no children
    // yet.
    EXPECT_EQ(RectTransformOf(*b).SiblingIndex(), 1);
    RectTransformOf(*b).SetAsFirstSibling();
    EXPECT_EQ(RectTransformOf(*b).SiblingIndex(), 0);
    // Moving B to the front pushes A from 0 to 1, although A itself was never touched.
    EXPECT_EQ(a->SiblingIndex(), 1);
}
