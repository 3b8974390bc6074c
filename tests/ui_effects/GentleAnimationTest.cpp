/*
 * Checks a clip player that advances in fixed steps, by driving a headless engine frame by frame
 * and reading the object's x position. Build makes the object, its clip and the player, and has to
 * run before a test uses the gentle pointer. Each test then starts the clip, runs a chosen number
 * of frames and compares the step counter, the position or the callbacks with what that much time
 * should give.
 */
#include "ui_effects/GentleAnimation.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>

using Vellum::Utils::GentleAnimation;

namespace {

// A one-second clip moving its object from x 0 to x 30: step k shows x = k.
class GentleAnimationTest : public ::testing::Test {
protected:
    void Build(double delta) {
        driver.SetDelta(delta);
        object = Engine::GameObject::Create("Panel");
        auto* animation = object->AddComponent<Engine::Animation>();
        // Otherwise the Animation component could start the clip on its own and move x before the
        // test calls Play.
        animation->SetPlayAutomatically(false);
        auto clip = std::make_shared<Engine::AnimationClip>("open", 1.0);
        clip->AddCurve("", Engine::CurveProperty::LocalPosition,
                       {{0.0, glm::vec3(0.0f)}, {1.0, glm::vec3(30.0f, 0, 0)}});
        animation->AddClip(clip);
        gentle = object->AddComponent<GentleAnimation>();
        driver.RunFrames(3); // the smoothed delta settles
    }
    float X() const { return object->GetTransform().LocalPosition().x; }

    // The driver is built from rt, so rt has to be declared first.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    Engine::GameObject* object = nullptr;
    GentleAnimation* gentle = nullptr;
};

// The expected values come from 31 steps of 1/30 s. At 1/60 s per frame a step takes two frames,
// so 31 * 2 = 62 frames or 1.033 s. At 1/20 s a frame is longer than a step but still advances
// only one, giving 31 frames or 1.55 s.
struct TimingCase {
    double delta;
    long frames; // frames from Play to the finish callback
    double seconds;
};

class GentleAnimationTiming : public GentleAnimationTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(GentleAnimationTiming, OneSecondClipFinishesOnItsThirtyFirstStep) {
    const auto c = GetParam();
    Build(c.delta);
    std::string finished;
    long frames = 0;
    bool done = false;
    gentle->Play("open", [&](const std::string& name) {
        finished = name;
        done = true;
    });
    EXPECT_FLOAT_EQ(X(), 0.0f); // step 0 is sampled at once
    // The cap ends the loop when the callback never comes, so the test fails instead of hanging.
    while (!done && frames < 200) {
        driver.Frame();
        ++frames;
    }
    EXPECT_EQ(finished, "open");
    EXPECT_EQ(frames, c.frames);
    EXPECT_NEAR(frames * c.delta, c.seconds, 0.01);
    EXPECT_NEAR(X(), 30.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GentleAnimationTiming,
                         ::testing::Values(TimingCase{1.0 / 60, 62, 1.033}, TimingCase{1.0 / 20, 31, 1.55}));

// 20 frames of 1/60 s are a third of a second, which is 10 steps at 30 a second. With the time
// scale at zero, a player on scaled time would still be at step 0.
TEST_F(GentleAnimationTest, StepsThirtyTimesASecondAtSixtyFramesAndIgnoresTimeScale) {
    Build(1.0 / 60);
    Engine::Time::SetTimeScale(0.0);
    gentle->Play("open", nullptr);
    driver.RunFrames(20);
    Engine::Time::SetTimeScale(1.0);
    EXPECT_EQ(gentle->CurrentFrame(), 10);
    EXPECT_NEAR(X(), 10.0f, 1e-3f);
}

// Half of the 30 steps is step 15. The 80 frames run past the 62 the whole clip needs, so a second
// call later in the clip would be counted too.
TEST_F(GentleAnimationTest, PercentCallbackRunsOnceAtHalfway) {
    Build(1.0 / 60);
    int calls = 0, stepAtCall = -1;
    gentle->Play("open", nullptr);
    gentle->SetOnPercentPlayed(
        [&](const std::string&) {
            ++calls;
            stepAtCall = gentle->CurrentFrame();
        },
        0.5f);
    driver.RunFrames(80);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stepAtCall, 15);
    EXPECT_FALSE(gentle->IsPlaying());
}

// Stop comes after 20 frames, at step 10, before the 0.9 mark at step 27. The 80 frames after it
// would be enough to reach both callbacks if the clip were still running.
TEST_F(GentleAnimationTest, StopRunsNeitherCallbackAndKeepsThePose) {
    Build(1.0 / 60);
    bool finished = false, percent = false;
    gentle->Play("open", [&](const std::string&) { finished = true; });
    gentle->SetOnPercentPlayed([&](const std::string&) { percent = true; }, 0.9f);
    driver.RunFrames(20);
    gentle->Stop();
    const float pose = X();
    driver.RunFrames(80);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(percent);
    EXPECT_FLOAT_EQ(X(), pose);
}

TEST_F(GentleAnimationTest, MissingClipFinishesAtOnceWithoutAName) {
    Build(1.0 / 60);
    struct Case {
        const char* what;
        std::function<void(GentleAnimation&, GentleAnimation::Callback)> play;
    };
    const Case cases[] = {
        {"name", [](GentleAnimation& g, GentleAnimation::Callback cb) { g.Play("close", std::move(cb)); }},
        {"index",
         [](GentleAnimation& g, GentleAnimation::Callback cb) { g.PlayClipByIndex(1, std::move(cb)); }},
    };
    for (const auto& c : cases) {
        int calls = 0;
        // A value no clip has, so an empty name passed to the callback differs from no call at
        // all.
        std::string name = "unset";
        c.play(*gentle, [&](const std::string& n) {
            ++calls;
            name = n;
        });
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(name, "") << c.what;
        EXPECT_FALSE(gentle->IsPlaying()) << c.what;
    }
}

TEST_F(GentleAnimationTest, UnspawnForgetsTheClip) {
    Build(1.0 / 60);
    bool finished = false;
    gentle->PlayClipByIndex(0, [&](const std::string&) { finished = true; });
    EXPECT_TRUE(gentle->IsPlaying());
    gentle->OnUnspawn();
    driver.RunFrames(80);
    EXPECT_FALSE(finished);
    EXPECT_EQ(gentle->CurrentFrame(), 0);
}

} // namespace
