/*
 * Checks a component that fits a panel's anchors to the safe area once, at the end of its first
 * frame. The tests place it on a UI panel, run a frame and compare the anchors with the safe
 * rectangle divided by the resolution. A helper component changes the safe area during a frame to
 * pin down when it is read. The remaining tests call the fitting directly and put the component on
 * an object that has no rectangle.
 */
#include "ui_effects/SafeArea.h"

#include "EffectsTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

using namespace Engine;
using Quillon::Common::UI::SafeArea;

namespace {

// Changes the safe area during the frame, as a platform layer settling the window would.
class LateInsets : public Component {
public:
    ScreenRect area;
    void Update() override {
        // Acts in the first Update only, so the area that the test sets later is not overwritten.
        if (!done) Screen::SetSafeArea(area);
        done = true;
    }
    bool done = false;
};

class SafeAreaTest : public ::testing::Test {
protected:
    SafeAreaTest() {
        Screen::SetResolution(1080, 2340);
        Screen::SetSafeArea({0, 80, 1080, 2200});
        canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~SafeAreaTest() override { Screen::ResetToDefaults(); }
    // The cast to a reference throws for an object without a RectTransform, so this is for UI
    // objects only.
    static RectTransform& Rect(GameObject* o) { return dynamic_cast<RectTransform&>(o->GetTransform()); }

    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60};
    GameObject* canvas = nullptr;
};

TEST_F(SafeAreaTest, PanelCoversTheSafePartOfAPhoneScreen) {
    auto* panel = CreateUiObject("Panel", canvas);
    // Uneven offsets, so that resetting them or swapping sides would be noticed.
    Rect(panel).SetOffsetMin({5, 6});
    Rect(panel).SetOffsetMax({-7, -8});
    auto* safe = panel->AddComponent<SafeArea>();
    driver.Frame();
    EXPECT_NEAR(Rect(panel).AnchorMin().x, 0.0f, 1e-6);
    EXPECT_NEAR(Rect(panel).AnchorMin().y, 0.0342f, 1e-4);
    EXPECT_NEAR(Rect(panel).AnchorMax().x, 1.0f, 1e-6);
    EXPECT_NEAR(Rect(panel).AnchorMax().y, 0.9744f, 1e-4);
    EXPECT_EQ(Rect(panel).OffsetMin(), glm::vec2(5, 6)) << "edge offsets are left as they are";
    EXPECT_EQ(Rect(panel).OffsetMax(), glm::vec2(-7, -8));
    EXPECT_EQ(safe->SafeAreaRect(), (ScreenRect{0, 80, 1080, 2200}));
}

// The insets change during Update of the same frame, yet the panel ends up with them: 108 / 1080 =
// 0.1 and (108 + 864) / 1080 = 0.9. An area read when the component was added would give 0 and 1.
TEST_F(SafeAreaTest, ReadsTheAreaAtTheEndOfItsFirstFrameAndOnlyThen) {
    auto* insets = GameObject::Create("Platform")->AddComponent<LateInsets>();
    insets->area = {108, 0, 864, 2340};
    auto* panel = CreateUiObject("Panel", canvas);
    panel->AddComponent<SafeArea>();
    driver.Frame();
    EXPECT_NEAR(Rect(panel).AnchorMin().x, 0.1f, 1e-6);
    EXPECT_NEAR(Rect(panel).AnchorMax().x, 0.9f, 1e-6);
    EXPECT_NEAR(Rect(panel).AnchorMin().y, 0.0f, 1e-6);
    EXPECT_NEAR(Rect(panel).AnchorMax().y, 1.0f, 1e-6);

    // This area would move the left anchor back to 0. The anchor stays at 0.1, so later screen
    // changes are not followed.
    Screen::SetSafeArea({0, 80, 1080, 2200});
    driver.Frame();
    EXPECT_NEAR(Rect(panel).AnchorMin().x, 0.1f, 1e-6) << "applied once";
}

TEST_F(SafeAreaTest, ApplySafeAreaUsesTheGivenRectangle) {
    auto* panel = CreateUiObject("Panel", canvas);
    auto* safe = panel->AddComponent<SafeArea>();
    // Takes effect without a frame and ignores the screen's own safe area. 270 / 1080 and 585 /
    // 2340 are both 0.25, and the far edges 810 / 1080 and 1755 / 2340 are both 0.75.
    safe->ApplySafeArea({270, 585, 540, 1170});
    EXPECT_EQ(Rect(panel).AnchorMin(), glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(Rect(panel).AnchorMax(), glm::vec2(0.75f, 0.75f));
}

// The error is logged while the component is being added, so the capture has to exist before that.
// The whole object goes, not just the component, and it is gone after the next frame.
TEST_F(SafeAreaTest, ObjectWithoutARectangleIsReportedAndDestroyed) {
    EffectsTest::LogCapture log;
    auto* plain = GameObject::Create("PlainPanel");
    Ref<GameObject> ref(plain);
    plain->AddComponent<SafeArea>();
    EXPECT_EQ(log.Count("Cannot apply safe area - no RectTransform found on PlainPanel", LogType::Error), 1);
    driver.Frame();
    EXPECT_FALSE(ref);
}

} // namespace
