/*
 * Checks a component that sets a panel's anchors to the safe part of the screen, as fractions of
 * the resolution. The tests set a screen size and a safe rectangle, run a frame and compare the
 * anchors. The component goes on working after its first frame, so changes to the screen, the
 * anchors or its own fields show up one frame later.
 */
#include "ui_effects/SafeAreaFitter.h"

#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class SafeAreaFitterTest : public ::testing::Test {
protected:
    SafeAreaFitterTest() {
        Screen::SetResolution(1080, 2340);
        // The rectangle is x, y, width, height. On 2340 pixels of height it gives a lower anchor
        // of 80 / 2340 = 0.0342 and an upper one of (80 + 2200) / 2340 = 0.9744.
        Screen::SetSafeArea({0, 80, 1080, 2200});
        auto* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = CreateUiObject("Panel", canvas);
        rect = dynamic_cast<RectTransform*>(&panel->GetTransform());
        // Both anchors start in the centre, a result no case expects from fitting, so an untouched
        // panel can be told from a fitted one.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
    // The screen settings are static and would carry over into other tests.
    ~SafeAreaFitterTest() override { Screen::ResetToDefaults(); }
    void ExpectAnchors(glm::vec2 lower, glm::vec2 upper, const char* what) {
        EXPECT_NEAR(rect->AnchorMin().x, lower.x, 1e-4) << what;
        EXPECT_NEAR(rect->AnchorMin().y, lower.y, 1e-4) << what;
        EXPECT_NEAR(rect->AnchorMax().x, upper.x, 1e-4) << what;
        EXPECT_NEAR(rect->AnchorMax().y, upper.y, 1e-4) << what;
    }

    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60};
    GameObject* panel = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(SafeAreaFitterTest, FitsTheAxesItIsToldTo) {
    struct Case {
        const char* what;
        ScreenRect safe;
        bool horizontal, vertical;
        glm::vec2 lower, upper;
    };
    // An axis that is not fitted gets the full range 0 to 1 and does not keep its old anchors. The
    // side insets give 54 / 1080 = 0.05 and (54 + 972) / 1080 = 0.95.
    const Case cases[] = {
        {"notch and home bar", {0, 80, 1080, 2200}, true, true, {0, 0.0342f}, {1, 0.9744f}},
        {"vertical not fitted", {0, 80, 1080, 2200}, true, false, {0, 0}, {1, 1}},
        {"side insets, horizontal not fitted", {54, 80, 972, 2200}, false, true, {0, 0.0342f}, {1, 0.9744f}},
        {"side insets fitted", {54, 0, 972, 2340}, true, true, {0.05f, 0}, {0.95f, 1}},
    };
    for (const auto& c : cases) {
        Screen::SetSafeArea(c.safe);
        auto* fitter = panel->AddComponent<SafeAreaFitter>();
        fitter->fitHorizontaly = c.horizontal;
        fitter->fitVerticaly = c.vertical;
        driver.Frame();
        ExpectAnchors(c.lower, c.upper, c.what);
        GameObject::DestroyImmediate(fitter);
        // Back to the centre, so the next case cannot pass on anchors left by this one.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
}

TEST_F(SafeAreaFitterTest, FollowsLaterChangesOfTheScreen) {
    panel->AddComponent<SafeAreaFitter>();
    driver.Frame();
    ExpectAnchors({0, 0.0342f}, {1, 0.9744f}, "first frame");

    Screen::SetSafeArea({0, 0, 1080, 2340});
    driver.Frame();
    ExpectAnchors({0, 0}, {1, 1}, "insets gone");

    // Same safe pixels on a larger screen: the anchors change although the area does not.
    Screen::SetResolution(1080, 2400);
    // The upper anchor becomes 2340 / 2400 = 0.975, so a fitter that watched only the safe
    // rectangle would miss this change.
    Screen::SetSafeArea({0, 0, 1080, 2340});
    driver.Frame();
    ExpectAnchors({0, 0}, {1, 0.975f}, "taller screen");

    rect->SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f}); // moved by someone else
    driver.Frame();
    ExpectAnchors({0, 0}, {1, 0.975f}, "moved anchors");
}

// The test run counts as Android for the fitter. A fitter for another platform writes nothing at
// all, and changing the field later takes effect on the next frame.
TEST_F(SafeAreaFitterTest, AFitterForIosLeavesTheRectangleAlone) {
    auto* fitter = panel->AddComponent<SafeAreaFitter>();
    fitter->platforms = SafeAreaFitter::TargetPlatforms::IOS;
    driver.Frame();
    ExpectAnchors({0.5f, 0.5f}, {0.5f, 0.5f}, "ios");
    fitter->platforms = SafeAreaFitter::TargetPlatforms::Android;
    driver.Frame();
    ExpectAnchors({0, 0.0342f}, {1, 0.9744f}, "android");
}

} // namespace
