/*
 * Exercises the quality level list, the settings each level carries and the frame rate target. All
 * of this is static state, so the fixture puts the defaults back around each test and counts
 * Changed events in a member. The tests then check two things together: the values read back, and
 * how many events it took to get there, with none for a rejected or repeated value.
 */
#include "engine/display/QualitySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

class QualitySettingsTest : public ::testing::Test {
protected:
    // The member sub is initialised before this body runs, so an event raised by the reset would
    // be counted; the tests that expect 0 rely on a reset to the same values being silent.
    QualitySettingsTest() {
        QualitySettings::ResetToDefaults();
        FrameRate::SetTarget(FrameRate::kPlatformDefault);
    }
    ~QualitySettingsTest() override {
        // Disposed first, so that restoring the defaults does not call back into a fixture that is
        // going away.
        sub.Dispose();
        QualitySettings::ResetToDefaults();
        FrameRate::SetTarget(FrameRate::kPlatformDefault);
    }
    int changes = 0;
    // Its handler writes to changes, which is therefore declared above it: initialised earlier and
    // destroyed later.
    Subscription sub = QualitySettings::Changed().Subscribe([this] { ++changes; });
};

TEST_F(QualitySettingsTest, SelectingALevelAppliesItsSettings) {
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::CurrentName(), "High");

    // Each entry is a name, an anti-aliasing sample count and a vsync count. Index 2 was selected
    // before and now means Fancy, so replacing the list applies 8 and 2 and raises a single event.
    QualitySettings::SetLevels({{"Potato", 0, 0}, {"Normal", 2, 1}, {"Fancy", 8, 2}});
    EXPECT_EQ(QualitySettings::CurrentName(), "Fancy") << "an index past the new list picks the last level";
    EXPECT_EQ(QualitySettings::AntiAliasing(), 8);
    EXPECT_EQ(QualitySettings::VSyncCount(), 2);
    EXPECT_EQ(changes, 1);

    QualitySettings::SetQualityLevel(QualitySettings::IndexOf("Potato"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::AntiAliasing(), 0);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    EXPECT_EQ(changes, 2);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(changes, 2) << "choosing the level in use changes nothing";
    // The built-in names went away with the old list. The -1 for an unknown name is itself
    // rejected by SetQualityLevel, so it needs checking before use.
    EXPECT_EQ(QualitySettings::IndexOf("Ultra"), -1);
}

TEST_F(QualitySettingsTest, OutOfRangeLevelRaisesNamingIndex) {
    // -1 and 4 lie just outside the four default levels.
    for (int bad : {-1, 4, 100}) {
        SCOPED_TRACE(bad);
        try {
            QualitySettings::SetQualityLevel(bad);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "index");
        }
    }
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(QualitySettingsTest, ExpensiveChangesCanBeDeferred) {
    // With false, the index and name move at once while anti-aliasing waits for
    // ApplyDeferredChanges.
    QualitySettings::SetQualityLevel(3, false); // Ultra: 4x anti-aliasing
    EXPECT_EQ(QualitySettings::CurrentName(), "Ultra");
    EXPECT_EQ(QualitySettings::AntiAliasing(), 2) << "still High's";
    EXPECT_TRUE(QualitySettings::HasDeferredChanges());
    // Cleared so that only the event from applying is counted, not one from the selection above.
    changes = 0;
    QualitySettings::ApplyDeferredChanges();
    EXPECT_EQ(QualitySettings::AntiAliasing(), 4);
    EXPECT_FALSE(QualitySettings::HasDeferredChanges());
    EXPECT_EQ(changes, 1);

    // Low is left pending, then Medium is chosen with immediate effect, which has to replace the
    // pending change rather than leave it to be applied later.
    QualitySettings::SetQualityLevel(0, false);
    QualitySettings::SetQualityLevel(1, true);
    EXPECT_EQ(QualitySettings::AntiAliasing(), 0);
    EXPECT_FALSE(QualitySettings::HasDeferredChanges());
}

TEST_F(QualitySettingsTest, DirectSettingsWriteThroughToTheChosenLevel) {
    // Both setters edit the level in use, High. Going to level 0 and back reloads the settings
    // from the list, so 8 and 0 survive only if they were stored there.
    QualitySettings::SetAntiAliasing(8);
    QualitySettings::SetVSyncCount(0);
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::AntiAliasing(), 8);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    EXPECT_EQ(QualitySettings::Levels()[2], (QualityLevel{"High", 8, 0}));
}

TEST_F(QualitySettingsTest, InvalidValuesRaiseNamingTheParameter) {
    // The rejected lists are an empty one, one with a repeated name, one with an empty name and
    // one with a sample count of 1, which fails just as 3 does in the direct setter.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[] { QualitySettings::SetAntiAliasing(3); }, "samples"},
        {[] { QualitySettings::SetAntiAliasing(16); }, "samples"},
        {[] { QualitySettings::SetVSyncCount(5); }, "count"},
        {[] { QualitySettings::SetVSyncCount(-1); }, "count"},
        {[] { QualitySettings::SetLevels({}); }, "levels"},
        {[] {
             QualitySettings::SetLevels({{"A", 0, 1}, {"A", 2, 1}});
         },
         "levels"},
        {[] {
             QualitySettings::SetLevels({{"", 0, 1}});
         },
         "levels"},
        {[] {
             QualitySettings::SetLevels({{"A", 1, 1}});
         },
         "levels"},
        {[] { FrameRate::SetTarget(0); }, "framesPerSecond"},
        {[] { FrameRate::SetTarget(-2); }, "framesPerSecond"},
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
    // The failed SetLevels calls must leave the old list whole.
    EXPECT_EQ(QualitySettings::Levels(), QualitySettings::DefaultLevels());
    EXPECT_EQ(changes, 0);
}

TEST_F(QualitySettingsTest, FrameRateTargetAnnouncesChanges) {
    std::vector<int> seen;
    auto s = FrameRate::Changed().Subscribe([&](int fps) { seen.push_back(fps); });
    EXPECT_EQ(FrameRate::Target(), FrameRate::kPlatformDefault);
    FrameRate::SetTarget(30);
    FrameRate::SetTarget(30);
    FrameRate::SetTarget(FrameRate::kPlatformDefault);
    // The repeated 30 is silent. The -1 is kPlatformDefault, the one negative target accepted,
    // while -2 is refused in the test above.
    EXPECT_EQ(seen, (std::vector<int>{30, -1}));
    // The handler refers to the local seen, so it is detached before the fixture's destructor sets
    // the target again.
    s.Dispose();
}

} // namespace
} // namespace Engine::Testing
