/*
 * Steps tweens through frames of 0.1 and checks the values they write, when they complete and how
 * they end early. Most tests tween the fixture's own value field through a getter and a setter, so
 * a test can change it between frames and see where the tween starts from.
 */
#include "engine/services/Tween.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;

class TweenTest : public ::testing::Test {
protected:
    Runtime rt;
    // Must stay declared after rt, from which it is built.
    HeadlessDriver driver{rt, 0.1};
    float value = 0;
    Tween Make(float to, float duration) {
        return Tween::Float([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
};

TEST_F(TweenTest, LinearReachesTheTargetAndCompletesOnce) {
    int completions = 0;
    Make(10, 0.5f).OnComplete([&] { ++completions; });
    driver.Frame();
    // One frame of 0.1 is a fifth of the 0.5 duration, so value is a fifth of the way to 10.
    EXPECT_NEAR(value, 2, 1e-4);
    driver.RunFrames(4);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    driver.RunFrames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, EasesHitTheEndsAndBackEasesOvershoot) {
    for (Ease e : {Ease::Linear, Ease::OutBack, Ease::InBack, Ease::OutQuad, Ease::InQuad, Ease::InOutQuad,
                   Ease::OutCubic}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST_F(TweenTest, DelayThenStartFromTheValueAtThatTime) {
    Make(1, 0.2f).SetDelay(0.3f);
    driver.RunFrames(2);
    value = 0.5f;   // changed during the delay: the tween starts from here
    driver.Frame(); // t = 0.3: starts
    EXPECT_NEAR(value, 0.5f, 1e-4);
    driver.Frame();
    // The tween starts at 0.5, and 0.1 of its 0.2 duration covers half the way to 1.
    EXPECT_NEAR(value, 0.75f, 1e-4);
    driver.Frame();
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, PingPongLoopsAndUnscaledTime) {
    // Scaled time stands still, so only a tween that really runs on unscaled time can write the
    // values below.
    Time::SetTimeScale(0);
    std::vector<float> seen;
    Tween::Float([this] { return value; },
                 [&](float v) {
                     seen.push_back(v);
                     value = v;
                 },
                 1, 0.2f)
        .SetLoops(2, LoopType::PingPong)
        .SetUnscaled();
    // Each loop takes two frames, one up and one down; the fifth frame must add no value.
    driver.RunFrames(5);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4);
    EXPECT_NEAR(seen[1], 1.0f, 1e-4);
    EXPECT_NEAR(seen[2], 0.5f, 1e-4);
    EXPECT_NEAR(seen[3], 0.0f, 1e-4);
}

TEST_F(TweenTest, KillWithOrWithoutCompletion) {
    int completions = 0;
    auto a = Make(4, 1.0f).OnComplete([&] { ++completions; });
    driver.Frame();
    a.Kill(false);
    driver.RunFrames(3);
    EXPECT_NEAR(value, 0.4f, 1e-4);
    EXPECT_EQ(completions, 0);
    auto b = Make(8, 1.0f).OnComplete([&] { ++completions; });
    // No frame has run since Make, so the jump to 8 and the completion both come from Kill itself.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, TweenOfADestroyedObjectStops) {
    auto* go = GameObject::Create("Popup");
    int completions = 0;
    Tween::LocalScale(go->GetTransform(), glm::vec3(2), 1.0f).OnComplete([&] { ++completions; });
    driver.Frame();
    GameObject::Destroy(go);
    // Twelve frames last 1.2, longer than the tween's 1.0, so a surviving tween would have
    // completed by now.
    driver.RunFrames(12);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    auto* other = GameObject::Create("Other");
    auto late = Tween::LocalScale(other->GetTransform(), glm::vec3(3), 1.0f).OnComplete([&] { ++completions; });
    GameObject::Destroy(other);
    late.Kill(true); // completing a tween of a destroyed object writes nothing and completes nothing
    EXPECT_EQ(completions, 0);
}
