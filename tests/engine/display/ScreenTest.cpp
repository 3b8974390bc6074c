/*
 * Checks the simulated screen: its default size and density, the values derived from them, and
 * when it announces a change. Screen is static, so the fixture restores the defaults around each
 * test and counts Changed events. Setting a value already in place must stay silent, and a
 * rejected value must neither raise an event nor alter anything.
 */
#include "engine/display/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { Screen::ResetToDefaults(); }
    ~ScreenTest() override {
        // Stops counting before the reset, which raises Changed if the test left other values
        // behind.
        sub.Dispose();
        Screen::ResetToDefaults();
    }
    int changes = 0;
    // Subscribed before the constructor body runs, so the tests expecting 0 events need its reset
    // of an already default screen to be silent.
    Subscription sub = Screen::Changed().Subscribe([this] { ++changes; });
};

TEST_F(ScreenTest, DefaultsArePortrait540x960AtDensityOne) {
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(Screen::Dpi(), 160.0f);
    EXPECT_EQ(Screen::Density(), 1.0f);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 540, 960}));
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(ScreenTest, EachRealChangeRaisesChangedOnce) {
    struct Step {
        const char* label;
        std::function<void()> change;
        int expectedChanges;
    };
    // The steps run in order on one screen, each starting from what the last one left. Setting
    // 1920 x 1080 again is silent at first, but counts as a change once the safe area has been
    // narrowed to 80 pixels in from each side, because setting a resolution puts the safe area
    // back to the whole screen.
    const std::vector<Step> steps{
        {"new resolution", [] { Screen::SetResolution(1920, 1080); }, 1},
        {"same resolution", [] { Screen::SetResolution(1920, 1080); }, 0},
        {"safe area",
         [] {
             Screen::SetSafeArea({80, 0, 1760, 1080});
         },
         1},
        {"same safe area",
         [] {
             Screen::SetSafeArea({80, 0, 1760, 1080});
         },
         0},
        {"same resolution resets the safe area", [] { Screen::SetResolution(1920, 1080); }, 1},
        {"dpi", [] { Screen::SetDpi(480); }, 1},
        {"same dpi", [] { Screen::SetDpi(480); }, 0},
        {"reset", [] { Screen::ResetToDefaults(); }, 1},
        {"reset again", [] { Screen::ResetToDefaults(); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // Cleared for each step, so the table holds events per step and not a running total.
        changes = 0;
        step.change();
        EXPECT_EQ(changes, step.expectedChanges);
    }
}

TEST_F(ScreenTest, OrientationDensityAndSafeAreaFollowTheSettings) {
    Screen::SetResolution(2400, 1080);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Landscape);
    Screen::SetResolution(1000, 1000);
    // A square screen counts as portrait; landscape needs the width to be greater than the height.
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    Screen::SetDpi(400);
    // Density is dpi over 160: 400 / 160 = 2.5.
    EXPECT_FLOAT_EQ(Screen::Density(), 2.5f);

    Screen::SetResolution(1080, 2400);
    Screen::SetSafeArea({0, 48, 1080, 2220});
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 48, 1080, 2220}));
    Screen::SetResolution(2400, 1080);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 2400, 1080}));
}

TEST_F(ScreenTest, InvalidValuesRaiseAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The areas are judged against the default 540 x 960. Width 541 is one too many, and 10 + 951
    // = 961 passes the bottom edge although each number fits by itself. NaN has its own cases
    // because a check such as dpi <= 0 is false for it.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[] { Screen::SetResolution(0, 100); }, "width"},
        {[] { Screen::SetResolution(100, -5); }, "height"},
        {[] { Screen::SetDpi(0); }, "dpi"},
        {[=] { Screen::SetDpi(nan); }, "dpi"},
        {[] {
             Screen::SetSafeArea({-1, 0, 100, 100});
         },
         "area"},
        {[] {
             Screen::SetSafeArea({0, 0, 541, 960});
         },
         "area"},
        {[] {
             Screen::SetSafeArea({0, 10, 540, 951});
         },
         "area"},
        {[=] {
             Screen::SetSafeArea({0, 0, nan, 100});
         },
         "area"},
    };
    for (const auto& [call, parameter] : cases) {
        SCOPED_TRACE(parameter);
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), parameter);
        }
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 540, 960}));
}

} // namespace
} // namespace Engine::Testing
