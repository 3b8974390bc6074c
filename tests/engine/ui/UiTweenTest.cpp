/*
 * Runs UI tweens frame by frame and checks which clock they follow, what they write on the way and
 * how they end. A tween that runs its course lands exactly on its target value and calls
 * OnComplete, while one whose object is destroyed, switched off or despawned stops without that
 * call. The driver's frames last a sixtieth of a second, so frame counts stand for times: 15
 * frames are 0.25 s. OnComplete callbacks write to locals of the test, which must outlive the
 * tweens.
 */
#include "UiTestScene.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <functional>

using namespace Engine;

class UiTweenTest : public UiScene {};

TEST_F(UiTweenTest, UnscaledGroupFadeRunsWhileTheGameIsPaused) {
    auto* panel = CreateUiObject("Panel", canvasObject);
    auto* group = panel->AddComponent<CanvasGroup>();
    // The control: it gets the same fade without SetUnscaled, so it must still be at zero when the
    // other has finished.
    auto* frozen = CreateUiObject("Frozen", canvasObject)->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    frozen->SetAlpha(0.0f);
    Time::SetTimeScale(0.0);

    const double start = Time::UnscaledTime();
    // Negative means not finished yet; the RunUntil below waits for the callback to replace it.
    double finishedAt = -1;
    TweenAlpha(*group, 1.0f, 0.5f).SetUnscaled().OnComplete([&] {
        finishedAt = Time::UnscaledTime() - start;
    });
    TweenAlpha(*frozen, 1.0f, 0.5f); // on game time: held by the pause

    driver.RunFrames(15);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f) << "linear, halfway at 0.25 s";
    ASSERT_TRUE(driver.RunUntil([&] { return finishedAt >= 0; }, 60));
    // Completion is noticed only when a frame runs, so it may be off by up to one frame; the small
    // extra term absorbs rounding.
    EXPECT_NEAR(finishedAt, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(frozen->Alpha(), 0.0f);
    // The time scale is global, so it is put back to normal.
    Time::SetTimeScale(1.0);
}

TEST_F(UiTweenTest, OutBackPositionOvershootsThenSettles) {
    auto* box = Box("Box", {0, 0, 100, 100});
    RectTransform& rt = box->GetRectTransform();
    bool done = false;
    TweenAnchoredPosition(rt, {200, 50}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    float furthest = 0;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            // The peak falls in the middle of the tween, so x is sampled on every frame. A tenth
            // past 200 is about 220; the limit of 210 leaves room for a peak that falls between
            // two frames.
            furthest = std::max(furthest, rt.AnchoredPosition().x);
            return done;
        },
        60));
    EXPECT_GT(furthest, 210.0f) << "OutBack passes the target by about a tenth";
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(200, 50));
    // The finished tween must leave the position alone on later frames.
    driver.RunFrames(5);
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(200, 50));
}

TEST_F(UiTweenTest, TweensEndWithTheirTarget) {
    auto* image = Box("Fading", {0, 0, 10, 10});
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    auto* grower = CreateUiObject("Grower", canvasObject);
    int completions = 0;
    Tween fade = TweenAlpha(*image, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween grow = TweenLocalScale(*grower, 2.0f, 1.0f).OnComplete([&] { ++completions; });

    // Half of the one-second tweens: alpha has gone from 1 to about 0.5 and scale from 1 to about
    // 1.5.
    driver.RunFrames(30);
    EXPECT_EQ(image->GetColor().r, 0.2f);
    EXPECT_EQ(image->GetColor().b, 0.6f) << "only the alpha moves";
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.02f);
    EXPECT_NEAR(grower->GetTransform().LocalScale().x, 1.5f, 0.02f);

    GameObject::Destroy(&image->GetGameObject());
    GameObject::Destroy(grower);
    // Destruction takes effect with the frames that follow, so the handles are checked only after
    // these.
    driver.RunFrames(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(grow.IsActive());
    fade.Kill(true); // nothing left to finish
    grow.Kill(true);
    // Together with the frames already run this exceeds the full second, so a tween that was still
    // alive would have completed and been counted.
    driver.RunFrames(60);
    EXPECT_EQ(completions, 0);
}

// Switching an object to a UI rectangle replaces its transform; a tween made before the
// switch goes on animating the new one.
TEST_F(UiTweenTest, TransformTweensSurviveTheSwitchToAUiRectangle) {
    // Each case turns a plain transform into a RectTransform by another route; the last does so as
    // a side effect of starting a tween on the object.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> swap;
    };
    const Case cases[] = {
        {"UseTransform", [](GameObject& o) { o.UseTransform<RectTransform>(); }},
        {"RectTransformOf", [](GameObject& o) { RectTransformOf(o); }},
        {"TweenAnchoredPosition",
         [](GameObject& o) {
             TweenAnchoredPosition(o, {5, 5}, 0.2f);
         }},
    };
    for (const Case& c : cases) {
        auto* go = GameObject::Create("Plain");
        bool scaled = false, moved = false;
        // Both tweens are started from a reference to the plain transform, which the swap three
        // frames later replaces.
        Tween::LocalScale(go->GetTransform(), glm::vec3(2), 0.5f).OnComplete([&] { scaled = true; });
        Tween::LocalPosition(go->GetTransform(), glm::vec3(0, 0, 4), 0.5f).OnComplete([&] { moved = true; });
        driver.RunFrames(3);
        c.swap(*go);
        // Proves that the swap took place; otherwise the checks below would pass on the old
        // transform.
        ASSERT_NE(dynamic_cast<RectTransform*>(&go->GetTransform()), nullptr) << c.name;
        ASSERT_TRUE(driver.RunUntil([&] { return scaled && moved; }, 60)) << c.name;
        EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(2)) << c.name;
        // Only z is compared, since the last case also moves the object within its plane.
        EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().z, 4.0f) << c.name;
        GameObject::Destroy(go);
    }
}

TEST_F(UiTweenTest, AGroupFadeEndsWhenItsObjectIsSwitchedOff) {
    auto* panel = CreateUiObject("Panel", canvasObject);
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    int completions = 0;
    Tween fade = TweenAlpha(*group, 1.0f, 0.5f).OnComplete([&] { ++completions; });
    driver.RunFrames(6);
    const float alpha = group->Alpha();
    panel->SetActive(false);
    // Twice the length of the fade, so a tween that was merely held or still running would show in
    // the alpha or the count.
    driver.RunFrames(60);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(group->Alpha(), alpha);
    EXPECT_EQ(completions, 0);
}

// A pooled label pops in (start scale to 1, ease-out-back) and switches itself off when the
// pop ends. Despawned halfway and spawned again at once, it pops from the start, once.
TEST_F(UiTweenTest, PooledLabelDespawnedMidPopAndSpawnedAgainPopsCleanly) {
    SpawnPool& pool = SpawnPool::Create("Labels");
    pool.AddTemplate(
        "Label",
        [](GameObject* parent) {
            auto* go = CreateUiObject("Label", parent);
            go->AddComponent<Text>()->SetText("+10");
            return go;
        },
        1);
    // One record per pop, so a completion can be traced to the tween it came from. The callback
    // holds a reference to it, so both records live until the end of the test.
    struct Pop {
        int completions = 0;
        Tween tween;
    };
    auto pop = [](GameObject& label, Pop& p) {
        // The start scale is set on every pop, because a reused instance may still carry the scale
        // of an interrupted one.
        label.GetTransform().SetLocalScale(glm::vec3(0.3f));
        p.tween = TweenLocalScale(label, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([&label, &p] {
            ++p.completions;
            label.SetActive(false);
        });
    };
    Pop first, second;
    GameObject* label = pool.Spawn("Label", {}, {}, canvasObject);
    ASSERT_NE(label, nullptr);
    pop(*label, first);
    driver.RunFrames(15); // a quarter of a second in
    // Despawning has to end the first tween. Left running, it would write the same scale as the
    // second and switch the label off about 0.25 s into the new pop.
    ASSERT_TRUE(pool.Despawn(label));
    GameObject* again = pool.Spawn("Label", {}, {}, canvasObject);
    ASSERT_EQ(again, label) << "the instance is reused";
    pop(*again, second);
    EXPECT_EQ(again->GetTransform().LocalScale(), glm::vec3(0.3f));

    const double start = Time::GameTime();
    // Stops at frame 29, one short of the 30 frames that make up 0.5 s, so the label must be
    // active throughout. The scale must follow the curve from 0.3 over a span of 0.7 to 1, with t
    // counted from the second spawn.
    for (int frame = 1; frame < 30; ++frame) {
        driver.Frame();
        const float t = static_cast<float>((Time::GameTime() - start) / 0.5);
        const float expected = 0.3f + 0.7f * Evaluate(Ease::OutBack, std::min(t, 1.0f));
        ASSERT_TRUE(again->ActiveSelf()) << "frame " << frame << ": switched off by the old pop";
        ASSERT_NEAR(again->GetTransform().LocalScale().x, expected, 1e-4) << "frame " << frame;
    }
    ASSERT_TRUE(driver.RunUntil([&] { return second.completions > 0; }, 10));
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform().LocalScale(), glm::vec3(1));
    // The interrupted pop never reports completion, not even late.
    EXPECT_EQ(first.completions, 0);
    EXPECT_EQ(second.completions, 1);
    EXPECT_FALSE(first.tween.IsActive());
}
