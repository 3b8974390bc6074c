/*
 * Runs tweens frame by frame without a window and checks the values they write, when they complete
 * and what ends them early. The driver advances the runtime by 0.1 seconds a frame, so expected
 * values follow from the number of frames. The first tests animate a plain float kept in the
 * fixture; the later ones tie a tween to a game object or component that is then destroyed or
 * switched off. Completion counters tell a tween that finished from one that was merely dropped.
 */
#include "engine/services/Tween.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

// An empty component, needed only so that a tween's target can be a component instead of the game
// object.
class Marker : public Component {};

// googletest builds a new fixture for each test, so value starts at 0 every time. The runtime is
// declared before the driver because the driver is constructed from it.
class TweenTest : public ::testing::Test {
protected:
    Runtime rt;
    HeadlessDriver driver{rt, 0.1};
    float value = 0;
    // The tween reads its start through the first lambda and writes through the second, both on
    // the fixture's value. A test can therefore change value from outside and see whether the
    // tween notices.
    Tween Make(float to, float duration) {
        return Tween::Float([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
};

TEST_F(TweenTest, LinearReachesTheTargetAndCompletesOnce) {
    int completions = 0;
    // The returned handle is dropped at once; the tween keeps running without it.
    Make(10, 0.5f).OnComplete([&] { ++completions; });
    driver.Frame();
    // One frame is 0.1 of 0.5 seconds, a fifth of the way from 0 to 10.
    EXPECT_NEAR(value, 2, 1e-4);
    driver.RunFrames(4);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    // Frames past the end show that the completion does not repeat and that the finished tween
    // leaves the active list.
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
    // Back eases leave the 0 to 1 range on the way, so a setter can receive values beyond the
    // start or the target.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST_F(TweenTest, DelayThenStartFromTheValueAtThatTime) {
    // The start value is read when the delay ends, not when the tween is made.
    Make(1, 0.2f).SetDelay(0.3f);
    driver.RunFrames(2);
    value = 0.5f;   // changed during the delay: the tween starts from here
    driver.Frame(); // t = 0.3: starts
    EXPECT_NEAR(value, 0.5f, 1e-4);
    driver.Frame();
    // Half of the 0.2 seconds has passed, so value is halfway from 0.5 to 1.
    EXPECT_NEAR(value, 0.75f, 1e-4);
    driver.Frame();
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, PingPongLoopsAndUnscaledTime) {
    // Scaled time stands still, so only a tween on unscaled time can advance in this test.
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
    // Two loops of 0.2 seconds fill four frames; the fifth must not write again. Forward gives 0.5
    // and 1, the way back 0.5 and 0, so a there-and-back trip counts as two loops.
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
    // Without completion the value stays where the last frame left it: a tenth of the way to 4,
    // which is 0.4.
    a.Kill(false);
    driver.RunFrames(3);
    EXPECT_NEAR(value, 0.4f, 1e-4);
    EXPECT_EQ(completions, 0);
    auto b = Make(8, 1.0f).OnComplete([&] { ++completions; });
    // No frame has run since this tween was made, so Kill itself must write the end value and run
    // the completion.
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
    // Twelve frames last longer than the one-second tween, so a completion that was still pending
    // would have run by now.
    driver.RunFrames(12);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// Completing a tween whose target is gone writes nothing but still runs the completion:
// callers raise their end events there.
TEST_F(TweenTest, KillWithCompletionAfterTheTargetWasDestroyedStillCompletes) {
    struct Case {
        const char* name;
        bool targetComponent;
    };
    for (const Case c : {Case{"object", false}, Case{"component", true}}) {
        auto* go = GameObject::Create("Popup");
        // The target is the object itself or a component on it; destroying the object must count
        // as losing either one.
        const Object* target = go;
        if (c.targetComponent) target = go->AddComponent<Marker>();
        int completions = 0, writes = 0;
        auto tween =
            Tween::Float([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f, target).OnComplete([&] {
                ++completions;
            });
        GameObject::Destroy(go);
        // No frame has run since the object was destroyed, so the tween has not ended by itself.
        // Otherwise Kill would have nothing left to complete and the checks below would prove
        // little.
        ASSERT_TRUE(tween.IsActive()) << c.name << ": not stepped since";
        tween.Kill(true);
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(writes, 0) << c.name;
        EXPECT_FALSE(tween.IsActive()) << c.name;
        tween.Kill(true);
        EXPECT_EQ(completions, 1) << c.name << ": completes once";
    }
}

// A despawned (deactivated) object is not animated any more and its old completion never
// runs, even when it was switched on again before the tween was stepped.
TEST_F(TweenTest, TweenOfADeactivatedObjectEndsWithoutItsCompletion) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& object)> deactivate;
    };
    const Case cases[] = {
        {"object switched off", [](GameObject&, GameObject& o) { o.SetActive(false); }},
        {"parent switched off", [](GameObject& p, GameObject&) { p.SetActive(false); }},
        {"off and on again within the frame",
         [](GameObject&, GameObject& o) {
             o.SetActive(false);
             o.SetActive(true);
         }},
    };
    // The off-and-on case matters most: by the next step the object is active again, so looking
    // only at its current state would miss the switch-off.
    for (const Case& c : cases) {
        auto* parent = GameObject::Create("Pool");
        auto* go = GameObject::Create("Label", parent);
        int completions = 0, delayedCompletions = 0;
        auto tween =
            Tween::LocalScale(go->GetTransform(), glm::vec3(2), 1.0f).OnComplete([&] { ++completions; });
        auto delayed =
            Tween::LocalPosition(go->GetTransform(), glm::vec3(5), 0.2f).SetDelay(0.5f).OnComplete([&] {
                ++delayedCompletions;
            });
        // After 0.3 seconds the scale has gone from 1 to 1.3, while the second tween still waits
        // out its 0.5-second delay. The switch-off thus hits one running and one waiting tween.
        driver.RunFrames(3);
        const glm::vec3 scale = go->GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, 1.3f, 1e-4) << c.name;
        c.deactivate(*parent, *go);
        // These 1.2 seconds pass the planned end of both tweens, 1.0 and 0.7 seconds after their
        // creation.
        driver.RunFrames(12);
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_FALSE(delayed.IsActive()) << c.name << ": ended during its delay";
        // Compared exactly, since even a tiny further step would mean that the tween still wrote.
        EXPECT_EQ(go->GetTransform().LocalScale(), scale)
            << c.name << ": nothing written after the switch-off";
        EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(0)) << c.name;
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_EQ(delayedCompletions, 0) << c.name;
        GameObject::Destroy(parent);
    }
}

// Made while its object is switched off, a tween runs: only a later switch-off ends it.
TEST_F(TweenTest, TweenMadeOnAnInactiveObjectRunsUntilItIsSwitchedOffAgain) {
    auto* go = GameObject::Create("Hidden");
    go->SetActive(false);
    int completions = 0;
    Tween::LocalScale(go->GetTransform(), glm::vec3(2), 0.5f).OnComplete([&] { ++completions; });
    driver.Frame();
    go->SetActive(true);
    // Together with the frame run while the object was off, this makes 0.7 seconds for a
    // 0.5-second tween. Switching the object on must not end it.
    driver.RunFrames(6);
    EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(completions, 1);
}
