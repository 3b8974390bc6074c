/*
 * Exercises the label pop-up effect by stepping a headless engine in 0.02 s frames and watching
 * just two outputs: the label's local scale and its active flag. Activating or spawning a label
 * starts a run, which grows, holds at full size, shrinks and ends with the label inactive. The
 * fixture tests measure time from the moment of activation and advance to checkpoints set a few
 * frames either side of each expected change. The pooled test uses its own runtime and samples
 * every frame instead.
 */
#include "ui_effects/LabelPopupFx.h"

#include "engine/core/Engine.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using Quillon::Common::UI::LabelPopupFx;

namespace {

class LabelPopupFxTest : public ::testing::Test {
protected:
    LabelPopupFxTest() {
        label = CreateUiObject("Label");
        // Inactive before the effect is added, so a test can set the effect's fields first and
        // start the run itself.
        label->SetActive(false);
        fx = label->AddComponent<LabelPopupFx>();
    }
    float Scale() const { return label->GetTransform().LocalScale().x; }
    // Runs until `until` seconds after `from`, keeping the extremes of the scale seen.
    void RunTo(double from, double until) {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // add a frame. The break below leaves the scale of the switch-off frame out of the
        // extremes.
        while (Time::UnscaledTime() - from < until - 1e-9) {
            driver.Frame();
            if (!label->ActiveSelf()) break;
            maxScale = std::max(maxScale, Scale());
            minScale = std::min(minScale, Scale());
        }
    }

    Runtime rt;
    // Must stay declared after `rt`, which it is initialised from.
    HeadlessDriver driver{rt, 0.02};
    GameObject* label = nullptr;
    LabelPopupFx* fx = nullptr;
    float maxScale = 0;
    float minScale = 10;
};

TEST_F(LabelPopupFxTest, PopsInStaysAndPopsOutThenSwitchesOff) {
    label->SetActive(true);
    const double t0 = Time::UnscaledTime();
    // No frame has run yet, so enabling itself must apply the start scale.
    EXPECT_FLOAT_EQ(Scale(), 0.3f);
    EXPECT_EQ(label->GetTransform().LocalScale(), glm::vec3(0.3f));

    RunTo(t0, 0.48);
    EXPECT_GT(maxScale, 1.0f) << "ease-out-back overshoots before settling";
    EXPECT_LT(Scale(), 1.1f);
    RunTo(t0, 0.56);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // Forgets the pop-in's overshoot, so the maximum now covers the hold alone.
    maxScale = 0;
    RunTo(t0, 1.46);
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_FLOAT_EQ(maxScale, 1.0f) << "held at full size for showDuration";
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // No reset needed: the hold left the maximum at 1, so anything larger comes from the pop-out.
    RunTo(t0, 1.62);
    EXPECT_GT(maxScale, 1.0f) << "ease-in-back first pulls back past full size";
    RunTo(t0, 1.96);
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_LT(Scale(), 0.5f);
    RunTo(t0, 2.12);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(LabelPopupFxTest, EveryEnableRestartsFromTheStartScale) {
    fx->startScale = 0.5f;
    label->SetActive(true);
    const double first = Time::UnscaledTime();
    RunTo(first, 1.2); // in the hold
    ASSERT_FLOAT_EQ(Scale(), 1.0f);
    label->SetActive(false);
    driver.Frame();

    label->SetActive(true);
    const double second = Time::UnscaledTime();
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    // The first show would have ended at about 2 s after `first`; the new one runs its own course.
    RunTo(second, 0.56);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // A timer left from the first show would fire about 0.78 s into this one (2.0 - 1.22), and the
    // label would already be off here.
    RunTo(second, 1.9);
    EXPECT_TRUE(label->ActiveSelf());
    RunTo(second, 2.12);
    EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(LabelPopupFxTest, HideFxOnDemandShrinksAndSwitchesOff) {
    fx->animationTime = 0.2f;
    label->SetActive(true);
    const double t0 = Time::UnscaledTime();
    RunTo(t0, 0.1);
    fx->HideFx(); // cuts the pop-in short
    // The shrink starts at 0.1 s and takes 0.2 s, so it ends near 0.3 s, between the two
    // checkpoints.
    RunTo(t0, 0.26);
    EXPECT_TRUE(label->ActiveSelf());
    RunTo(t0, 0.36);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

// A pooled label: despawned halfway through its pop-in and spawned again at once, it pops
// from the start scale on its own course, and only that run switches it off.
TEST(PooledLabelPopupFxTest, DespawnedMidPopAndSpawnedAgainPopsCleanly) {
    Runtime rt;
    HeadlessDriver driver{rt, 0.02};
    SpawnPool& pool = SpawnPool::Create("Labels");
    pool.AddTemplate(
        "Damage",
        [](GameObject* parent) {
            auto* go = CreateUiObject("Damage", parent);
            go->AddComponent<Text>()->SetText("-12");
            go->AddComponent<LabelPopupFx>();
            return go;
        },
        1);
    GameObject* label = pool.Spawn("Damage");
    ASSERT_NE(label, nullptr);
    driver.RunFrames(12); // 0.24 s into the pop-in
    const float halfway = label->GetTransform().LocalScale().x;
    EXPECT_GT(halfway, 0.5f);
    ASSERT_TRUE(pool.Despawn(label));
    EXPECT_EQ(label->GetTransform().LocalScale().x, halfway) << "nothing moves a despawned label";
    GameObject* again = pool.Spawn("Damage");
    // Getting the same object back matters: a fresh label would carry no half-finished run to
    // test.
    ASSERT_EQ(again, label);
    EXPECT_EQ(again->GetTransform().LocalScale(), glm::vec3(0.3f));

    const double t0 = Time::UnscaledTime();
    int switchOffs = 0;
    bool wasActive = true;
    float previous = 0.3f;
    // Keeps stepping after the label goes off, unlike `RunTo`, so a second switch-off would be
    // counted too.
    while (Time::UnscaledTime() - t0 < 2.2) {
        driver.Frame();
        const double t = Time::UnscaledTime() - t0;
        const float scale = again->GetTransform().LocalScale().x;
        // Counts only the change from active to inactive, so it must run before `wasActive` is
        // updated.
        if (wasActive && !again->ActiveSelf()) ++switchOffs;
        wasActive = again->ActiveSelf();
        if (t < 0.3) {
            ASSERT_GT(scale, previous) << "at " << t << " s: growing steadily from the start scale";
            previous = scale;
        }
        if (t > 0.52 && t < 1.48) ASSERT_FLOAT_EQ(scale, 1.0f) << "at " << t << " s: held";
        if (t < 1.96) ASSERT_TRUE(again->ActiveSelf()) << "at " << t << " s";
    }
    EXPECT_EQ(switchOffs, 1);
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_FLOAT_EQ(again->GetTransform().LocalScale().x, 0.0f);
}

} // namespace
