/*
 * Drives a canvas group's alpha through timed fades and direct visibility changes, one 1/60 s
 * frame at a time. The fixture puts the group and its fader on the same object and runs one frame
 * before each test, so the frame time is already set when a test begins. The fade tests read alpha
 * and completion callbacks between frames, while the last two tests call the value step and the
 * visibility setter directly.
 */
#include "ui_effects/UICanvasGroupBase.h"
#include "engine/core/Debug.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vellum::UI::UICanvasGroupBase;

namespace {

class CanvasGroupFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = Engine::GameObject::Create("Panel");
        group = object->AddComponent<Engine::CanvasGroup>();
        fader = object->AddComponent<UICanvasGroupBase>();
        driver.Frame();
    }
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    Engine::CanvasGroup* group = nullptr;
    UICanvasGroupBase* fader = nullptr;
};

TEST_F(CanvasGroupFadeTest, FullFadeAtSpeedFourRisesLinearlyAndFinishesOnTheSixteenthStep) {
    group->SetAlpha(0.0f);
    int finishedOnStep = -1;
    int step = 0;
    // The callback reads step by reference, so it records the loop's count at the moment the fade
    // completes.
    fader->CrossFadeAlpha(1.0f, 4.0f, 0.0f, [&] { finishedOnStep = step; });
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f); // the first step waits a frame
    std::vector<float> alphas;
    // The bound of 20 ends the loop even if the callback never runs.
    for (step = 1; step <= 20 && finishedOnStep < 0; ++step) {
        driver.Frame();
        alphas.push_back(group->Alpha());
    }
    ASSERT_GE(alphas.size(), 16u);
    EXPECT_NEAR(alphas[0], 4.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(alphas[1] - alphas[0], 4.0f / 60.0f, 1e-4f);
    // Each step adds 4/60, so fourteen steps give about 0.933 and the fifteenth reaches 1;
    // completion is reported one step later.
    EXPECT_LT(alphas[13], 0.99f);
    EXPECT_FLOAT_EQ(alphas[14], 1.0f);
    EXPECT_EQ(finishedOnStep, 16);
}

TEST_F(CanvasGroupFadeTest, StartNearTheTargetEndsOnTheFirstStepWithTheExactValue) {
    group->SetAlpha(0.995f);
    int finished = 0;
    fader->CrossFadeAlpha(1.0f, 4.0f, 0.0f, [&] { ++finished; });
    driver.Frame();
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST_F(CanvasGroupFadeTest, ANewFadeStopsTheRunningOne) {
    group->SetAlpha(0.0f);
    bool first = false, second = false;
    fader->CrossFadeAlpha(1.0f, 4.0f, 0.0f, [&] { first = true; });
    // Five frames raise alpha to about 0.33, well short of completion.
    driver.RunFrames(5);
    const float reached = group->Alpha();
    fader->CrossFadeAlpha(0.0f, 4.0f, 0.0f, [&] { second = true; });
    // Thirty frames would also have been enough for the first fade to finish, so its silent
    // callback shows that it was stopped.
    driver.RunFrames(30);
    EXPECT_GT(reached, 0.2f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(CanvasGroupFadeTest, DelayIsGameTimeAndTimeScaleZeroHoldsTheFade) {
    group->SetAlpha(0.0f);
    fader->CrossFadeAlpha(1.0f, 4.0f, 0.5f, nullptr);
    // Stops at 0.45 s, inside the 0.5 s delay; the next run passes it.
    driver.RunSeconds(0.45);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    driver.RunSeconds(0.1);
    EXPECT_GT(group->Alpha(), 0.0f);
    Engine::Time::SetTimeScale(0.0);
    const float held = group->Alpha();
    driver.RunFrames(30);
    Engine::Time::SetTimeScale(1.0);
    EXPECT_FLOAT_EQ(group->Alpha(), held);
}

TEST_F(CanvasGroupFadeTest, UpdateValueByTransitionType) {
    struct Case {
        UICanvasGroupBase::TransitionType type;
        float from, to, speed, expected;
    };
    // UpdateValue takes no time argument, so the expected values rest on the driver's 1/60 s
    // frame. For Lerp, speed 6 gives t = 0.1, and speed 600 gives 10 before clamping.
    const float dt = 1.0f / 60.0f;
    const Case cases[] = {
        {UICanvasGroupBase::TransitionType::MoveTowards, 0.0f, 1.0f, 4.0f, 4.0f * dt},
        {UICanvasGroupBase::TransitionType::MoveTowards, 0.99f, 1.0f, 4.0f, 1.0f}, // never past the target
        {UICanvasGroupBase::TransitionType::MoveTowards, 1.0f, 0.0f, 6.0f, 1.0f - 6.0f * dt},
        {UICanvasGroupBase::TransitionType::Lerp, 0.0f, 1.0f, 6.0f, 0.1f},
        {UICanvasGroupBase::TransitionType::Lerp, 0.2f, 1.0f, 600.0f, 1.0f}, // t clamped to 1
    };
    for (const auto& c : cases)
        EXPECT_NEAR(UICanvasGroupBase::UpdateValue(c.from, c.to, c.speed, c.type), c.expected, 1e-5f)
            << static_cast<int>(c.type) << " " << c.from;

    Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
    std::vector<std::string> lines;
    auto sub = Engine::Debug::MessageReceived().Subscribe(
        [&](const Engine::LogMessage& m) { lines.push_back(m.Text); });
    const float invalid =
        UICanvasGroupBase::UpdateValue(0.5f, 1.0f, 4.0f, static_cast<UICanvasGroupBase::TransitionType>(7));
    // Switched off before the assertions, because a failed ASSERT leaves the test at once and
    // would skip it.
    Vellum::Utils::VellumLog::SetDevelopmentOutput(false);
    EXPECT_EQ(invalid, 0.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Invalid transition type 7");
}

TEST_F(CanvasGroupFadeTest, VisibilityFollowsAlphaAndHideAlpha) {
    fader->m_HideAlpha = 0.2f;
    fader->SetVisible(false, true, false);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.2f);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(fader->Visible());
    fader->SetVisible(false, false, true);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    // At 0.5 the group counts as both visible and in transition, whereas at 0.2, equal to
    // m_HideAlpha, it was not visible.
    group->SetAlpha(0.5f);
    EXPECT_TRUE(fader->Visible());
    EXPECT_TRUE(fader->InTransition());
    fader->SetVisible(true, true, false);
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_FALSE(fader->InTransition());
}

} // namespace
