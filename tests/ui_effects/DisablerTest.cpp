/*
 * Checks a component that switches its object off a set game time after each enable. The fixture
 * owns the object and the driver, and SecondsUntilOff steps frames and measures the wait.
 */
#include "ui_effects/Disabler.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class DisablerTest : public ::testing::Test {
protected:
    DisablerTest() {
        object = GameObject::Create("Hint");
        // The object is inactive when the component is added, so the first wait starts when a test
        // enables it.
        object->SetActive(false);
        object->AddComponent<Disabler>();
    }
    // Game seconds from now until the object switched itself off (-1: not within `limit`).
    double SecondsUntilOff(double limit) {
        const double start = Time::GameTime();
        while (Time::GameTime() - start < limit) {
            driver.Frame();
            if (!object->ActiveSelf()) return Time::GameTime() - start;
        }
        return -1;
    }

    Runtime rt;
    HeadlessDriver driver{rt, 0.02};
    GameObject* object = nullptr;
};

TEST_F(DisablerTest, SwitchesOffAfterItsDelayOnEveryEnable) {
    object->SetActive(true);
    // The switch-off is only seen at a frame boundary, so the tolerance is one 0.02 s frame plus
    // rounding.
    EXPECT_NEAR(SecondsUntilOff(5), 3.0, 0.021);

    object->GetComponent<Disabler>()->delay = 0.5f;
    object->SetActive(true);
    EXPECT_NEAR(SecondsUntilOff(5), 0.5, 0.021);
}

TEST_F(DisablerTest, ReEnablingStartsANewWait) {
    object->SetActive(true);
    driver.RunSeconds(2.0);
    object->SetActive(false);
    driver.RunSeconds(0.5);
    object->SetActive(true); // the first wait would have ended 1 s from now
    EXPECT_NEAR(SecondsUntilOff(5), 3.0, 0.021);
}

TEST_F(DisablerTest, WaitsInGameTime) {
    Time::SetTimeScale(0.5);
    object->SetActive(true);
    const double realStart = Time::UnscaledTime();
    EXPECT_NEAR(SecondsUntilOff(5), 3.0, 0.021);
    // At half speed 3 game seconds take 6 unscaled seconds, and the tolerance doubles with them.
    EXPECT_NEAR(Time::UnscaledTime() - realStart, 6.0, 0.041);
    Time::SetTimeScale(1.0);
}

} // namespace
