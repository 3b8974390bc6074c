/*
 * Drives a CustomHorizontalScroller on a full-screen overlay with injected pointer events and
 * checks its looping value, velocity, magnet, clicks and card steps. The fixture sets the tuning
 * fields to fixed numbers, which the pixel distances and hold times in the tests depend on. Input
 * goes through DragFrames or the event queue, and the scroller answers through its getters and two
 * event streams that the fixture collects in vectors. One test skips the queue and calls OnDrag
 * directly to check the conversion from pixels.
 */
#include "tests/engine/ui/UiTestScene.h"

#include "engine/display/Screen.h"
#include "gui/CustomHorizontalScroller.h"

#include <cmath>

using namespace Engine;
using Vellum::Gui::CustomHorizontalScroller;

namespace {

class CustomHorizontalScrollerTest : public UiScene {
protected:
    CustomHorizontalScrollerTest() {
        auto* area = FullScreenOverlay("Cards");
        scroller = area->GetGameObject().AddComponent<CustomHorizontalScroller>();
        scroller->_clickThreshold = 25;
        scroller->_clickTime = 0.3f;
        scroller->_sensitivity = 1;
        scroller->_inertia = 0.8f;
        scroller->_highVelocityThreshold = 5;
        scroller->_dragForce = 1;
        scroller->_magnetPower = 0.1f;
        _subs.Add(scroller->Click().Subscribe([this](glm::vec3 at) { clicks.push_back(at); }));
        _subs.Add(scroller->ScrollToNext().Subscribe([this](int d) { steps.push_back(d); }));
        // One frame runs before the test body, so the scroller has been updated once with these
        // settings.
        driver.Frame();
    }

    // Px to the scroller's units on this 540 px wide, 160 dpi screen.
    static float Units(float px) {
        // With 160 dpi and 540 px the factor is 1920 / 86400, about 0.0222, so 30 px come to about
        // 0.667 units.
        return px * 1920.0f / (Screen::Dpi() * static_cast<float>(Screen::Width()));
    }

    // Presses at `from`, moves by `step` once per frame `frames` times, releases.
    void DragFrames(glm::vec2 from, glm::vec2 step, int frames) {
        events->InjectPointerDown(from);
        events->ProcessNow();
        // The press gets a frame of its own, so the first move arrives as a separate step.
        driver.Frame();
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += step;
            events->InjectPointerMove(at);
            events->ProcessNow();
            driver.Frame();
        }
        // No frame follows the release, so a caller reads value and velocity as the release left
        // them.
        events->InjectPointerUp(at);
        events->ProcessNow();
    }

    CustomHorizontalScroller* scroller = nullptr;
    std::vector<glm::vec3> clicks;
    std::vector<int> steps;

private:
    // Declared after the vectors its callbacks write to, so it is destroyed before them.
    SubscriptionBag _subs;
};

TEST_F(CustomHorizontalScrollerTest, DragKeepsTheHorizontalSign) {
    struct Case {
        glm::vec2 delta;
        float expectedPx;
    };
    // For (-30, 10) the length is sqrt(900 + 100), about 31.6 px, and the sign comes from x,
    // giving about -0.703 units. The vertical direction must not affect the sign.
    const Case cases[] = {
        {{-30, 10}, -std::sqrt(1000.0f)}, // mostly sideways: whole length, leftwards
        {{30, 10}, std::sqrt(1000.0f)},
        {{30, -10}, std::sqrt(1000.0f)},
        {{5, 40}, 5.0f}, // mostly vertical: the horizontal part only
        {{-5, 40}, -5.0f},
    };
    for (const Case& c : cases) {
        PointerEventData data;
        data.Delta = c.delta;
        scroller->OnDrag(data);
        EXPECT_NEAR(scroller->DragDelta(), Units(c.expectedPx), 1e-5f) << c.delta.x << "," << c.delta.y;
    }
}

TEST_F(CustomHorizontalScrollerTest, DraggingLeftScrollsForwardAndRightBackward) {
    scroller->SetNormalizedValue(0.5f);
    DragFrames({300, 500}, {-20, -6}, 5);
    const float forward = scroller->NormalizedValue();
    EXPECT_GT(forward, 0.5f);
    EXPECT_GT(scroller->Velocity(), 0.0f);

    scroller->SetNormalizedValue(0.5f);
    // A second of frames lets the momentum of the first drag run out. The value drifts meanwhile,
    // so it is set to 0.5 again before the mirrored drag.
    driver.RunSeconds(1.0);
    scroller->SetNormalizedValue(0.5f);
    DragFrames({300, 500}, {20, -6}, 5);
    EXPECT_LT(scroller->NormalizedValue(), 0.5f);
    EXPECT_NEAR(0.5f - scroller->NormalizedValue(), forward - 0.5f, 1e-4f) << "mirror images travel alike";
}

TEST_F(CustomHorizontalScrollerTest, ValueLoopsWithinZeroToOne) {
    // Values outside the range wrap instead of being clamped, and 1 itself becomes 0, so the range
    // is closed at 0 and open at 1.
    for (const auto& [set, expected] :
         {std::pair{1.25f, 0.25f}, {-0.25f, 0.75f}, {1.0f, 0.0f}, {0.4f, 0.4f}}) {
        scroller->SetNormalizedValue(set);
        EXPECT_NEAR(scroller->NormalizedValue(), expected, 1e-6f) << set;
    }
    scroller->SetNormalizedValue(0.98f);
    scroller->_inertia = 10; // keep the momentum going
    // Six moves of 40 px to the left push the value forward from 0.98, so it has to pass the seam.
    DragFrames({300, 500}, {-40, 0}, 6);
    for (int i = 0; i < 120; ++i) {
        driver.Frame();
        ASSERT_GE(scroller->NormalizedValue(), 0.0f);
        ASSERT_LT(scroller->NormalizedValue(), 1.0f);
    }
    EXPECT_LT(scroller->NormalizedValue(), 0.98f) << "went forward past 1 and around";
}

TEST_F(CustomHorizontalScrollerTest, MagnetPullsTheShortWayRoundAndSettles) {
    scroller->SetNormalizedValue(0.1f);
    EXPECT_EQ(scroller->CalculateMagneticOffset(), 0.0f) << "magnet off";
    scroller->SetMagnetPosition(0.9f);
    EXPECT_NEAR(CustomHorizontalScroller::LoopDistance(0.1f, 0.9f), -0.2f, 1e-6f);
    // The way back through 0 is 0.2 long and the way forward 0.8, so the distance is -0.2, which a
    // magnet power of 0.1 cuts to -0.1.
    EXPECT_NEAR(scroller->CalculateMagneticOffset(), -0.1f, 1e-6f) << "limited to the magnet power";

    // Stays at exactly 1 unless a frame lands between 0.15 and 0.85, which would mean the long way
    // round was taken.
    float lowest = 1.0f;
    for (int i = 0; i < 240; ++i) {
        driver.Frame();
        const float v = scroller->NormalizedValue();
        if (v > 0.15f && v < 0.85f) lowest = std::min(lowest, v);
    }
    EXPECT_EQ(lowest, 1.0f) << "never crossed the middle of the loop";
    EXPECT_NEAR(scroller->NormalizedValue(), 0.9f, 1e-3f);
    EXPECT_NEAR(scroller->Velocity(), 0.0f, 1e-3f);

    // Unlike the scroll value, a magnet position above 1 is clamped and not wrapped to 0.4.
    // Setting a position also leaves the magnet switched on.
    scroller->SetMagnetPosition(1.4f);
    EXPECT_EQ(scroller->MagnetPosition(), 1.0f);
    EXPECT_TRUE(scroller->UseMagnet());
}

TEST_F(CustomHorizontalScrollerTest, TapIsAClickAndNotACardStep) {
    Click({200, 300});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], glm::vec3(200, 300, 0));
    EXPECT_TRUE(steps.empty());

    events->InjectPointerDown({200, 300});
    events->ProcessNow();
    // Half a second is beyond the click time of 0.3 s, although the pointer has not moved.
    driver.RunSeconds(0.5);
    events->InjectPointerUp({200, 300});
    events->ProcessNow();
    EXPECT_EQ(clicks.size(), 1u) << "held too long for a tap";

    // Two moves of 15 px make 30 px, above the click threshold of 25.
    DragFrames({200, 300}, {-15, 0}, 2);
    EXPECT_EQ(clicks.size(), 1u) << "moved too far for a tap";
}

TEST_F(CustomHorizontalScrollerTest, ShortSlowFlickAsksForTheNextCard) {
    // The drag covers 24 px, and the velocity stays under the threshold of 5, so the release asks
    // for one step: +1 for left, -1 for right.
    DragFrames({300, 500}, {-12, 0}, 2);
    EXPECT_EQ(steps, std::vector<int>{1});
    EXPECT_TRUE(scroller->UseMagnet());

    driver.RunSeconds(1.0);
    DragFrames({300, 500}, {12, 0}, 2);
    EXPECT_EQ(steps, (std::vector<int>{1, -1}));

    // With the threshold down at 0.05 the next drag counts as fast. The magnet is cleared by hand
    // because the earlier flicks left it on.
    scroller->_highVelocityThreshold = 0.05f;
    scroller->_useMagnet = false;
    driver.RunSeconds(1.0);
    DragFrames({300, 500}, {-40, 0}, 2);
    EXPECT_EQ(steps.size(), 2u) << "a fast flick just scrolls";
    EXPECT_FALSE(scroller->UseMagnet());
    EXPECT_TRUE(scroller->HighVelocity());
}

} // namespace
