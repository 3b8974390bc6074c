/*
 * Checks the static Devices accessor, through which callers reach one installed form of each
 * service. That state is global, so the fixture restores the headless forms after each test.
 * Setters take ownership, so a test that wants to drive a form after installing it keeps a raw
 * pointer.
 */
#include "engine/platform/Devices.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/ScriptedDeviceScore.h"
#include "engine/platform/ScriptedUptimeClock.h"
#include "engine/platform/ScriptedWebRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine::Testing {
namespace {

class DevicesTest : public ::testing::Test {
protected:
    void TearDown() override { Devices::ResetToHeadless(); }
};

TEST_F(DevicesTest, StartHeadless) {
    // A pointer dynamic_cast gives null for another type, so a wrong form fails the check instead
    // of throwing.
    EXPECT_NE(dynamic_cast<RecordingHaptics*>(&Devices::Haptics()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&Devices::UrlOpener()), nullptr);
    EXPECT_NE(dynamic_cast<ScriptedWebRequest*>(&Devices::WebRequest()), nullptr);
    EXPECT_EQ(Devices::UptimeClock().MillisecondsSinceBoot(), 0);
    EXPECT_EQ(Devices::DeviceScore().Score(), 0.0);
}

TEST_F(DevicesTest, InstalledFormsAreWhatGameCodeReaches) {
    auto clock = std::make_unique<ScriptedUptimeClock>(5000);
    // Taken before the move, which leaves the unique_ptr empty.
    auto* clockPtr = clock.get();
    Devices::SetUptimeClock(std::move(clock));
    Devices::SetDeviceScore(std::make_unique<ScriptedDeviceScore>(42));
    auto haptics = std::make_unique<RecordingHaptics>();
    auto* hapticsPtr = haptics.get();
    Devices::SetHaptics(std::move(haptics));

    // 5000 + 10 = 5010 is seen through Devices only if it holds this very object.
    clockPtr->Advance(10);
    EXPECT_EQ(Devices::UptimeClock().MillisecondsSinceBoot(), 5010);
    EXPECT_EQ(Devices::DeviceScore().Score(), 42.0);
    Devices::Haptics().Vibrate();
    EXPECT_EQ(hapticsPtr->Calls().size(), 1u);

    // The installed forms are replaced here, so clockPtr and hapticsPtr must not be used below.
    Devices::ResetToHeadless();
    EXPECT_EQ(Devices::UptimeClock().MillisecondsSinceBoot(), 0);
    // Zero calls means a fresh recorder, since the one installed above had recorded one.
    EXPECT_EQ(dynamic_cast<RecordingHaptics&>(Devices::Haptics()).Calls().size(), 0u);
}

TEST_F(DevicesTest, InstalledWebRequestCanRunAsynchronously) {
    // The accessor owns forms through shared pointers, which GetAsync relies on.
    Devices::SetWebRequest(std::make_unique<ScriptedWebRequest>());
    // shared_from_this throws std::bad_weak_ptr for an object that no shared_ptr owns, so a form
    // held by unique_ptr would fail here.
    EXPECT_NO_THROW(Devices::WebRequest().shared_from_this());
}

TEST_F(DevicesTest, NullFormIsRefusedByName) {
    const struct {
        std::function<void()> set;
        const char* parameter;
    } cases[] = {
        {[] { Devices::SetHaptics(nullptr); }, "haptics"},
        {[] { Devices::SetUrlOpener(nullptr); }, "urlOpener"},
        {[] { Devices::SetWebRequest(nullptr); }, "webRequest"},
        {[] { Devices::SetUptimeClock(nullptr); }, "uptimeClock"},
        {[] { Devices::SetDeviceScore(nullptr); }, "deviceScore"},
    };
    for (const auto& c : cases) {
        try {
            c.set();
            ADD_FAILURE() << "accepted null " << c.parameter;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.parameter), std::string::npos);
        }
    }
    // The refused nulls left the earlier form installed.
    EXPECT_NE(dynamic_cast<RecordingHaptics*>(&Devices::Haptics()), nullptr);
}

} // namespace
} // namespace Engine::Testing
