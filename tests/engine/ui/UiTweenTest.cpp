/*
 * Runs tweens on UI properties at the fixture's 60 frames per second and checks the value on the
 * way, the moment of completion and what happens when the target is destroyed first. Expected
 * values are worked out from the number of frames run, so they depend on that fixed frame length.
 */
#include "UiTestScene.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>

using namespace Engine;

class UiTweenTest : public UiScene {};

TEST_F(UiTweenTest, UnscaledGroupFadeRunsWhileTheGameIsPaused) {
    auto* panel = CreateUiObject("Panel", canvasObject);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* frozen = CreateUiObject("Frozen", canvasObject)->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    frozen->SetAlpha(0.0f);
    Time::SetTimeScale(0.0);

    const double start = Time::UnscaledTime();
    // Negative means not finished yet; RunUntil below waits for the callback to replace it.
    double finishedAt = -1;
    TweenAlpha(*group, 1.0f, 0.5f).SetUnscaled().OnComplete([&] {
        finishedAt = Time::UnscaledTime() - start;
    });
    TweenAlpha(*frozen, 1.0f, 0.5f); // on game time: held by the pause

    // 15 frames are 0.25 s of 0.5 s. One frame moves the alpha by about 0.033, more than the
    // tolerance of 0.02, so being a whole frame off fails.
    driver.RunFrames(15);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f) << "linear, halfway at 0.25 s";
    ASSERT_TRUE(driver.RunUntil([&] { return finishedAt >= 0; }, 60));
    // Completion is noticed on a frame, so it may come up to one frame after 0.5 s; the 1e-6
    // covers rounding.
    EXPECT_NEAR(finishedAt, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(frozen->Alpha(), 0.0f);
    Time::SetTimeScale(1.0);
}

TEST_F(UiTweenTest, OutBackPositionOvershootsThenSettles) {
    auto* box = Box("Box", {0, 0, 100, 100});
    // Hides the fixture's runtime, which is also called rt.
    RectTransform& rt = box->GetRectTransform();
    bool done = false;
    TweenAnchoredPosition(rt, {200, 50}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    // The peak comes before the end, so the predicate samples the position on each call; the final
    // value could not show the overshoot.
    float furthest = 0;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            furthest = std::max(furthest, rt.AnchoredPosition().x);
            return done;
        },
        60));
    // A tenth past 200 is about 220; 210 leaves room for a peak that falls between two frames.
    EXPECT_GT(furthest, 210.0f) << "OutBack passes the target by about a tenth";
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(200, 50));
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

    // Half of the 1 s duration: alpha goes from 1 to 0.5 and scale from 1 to 1.5.
    driver.RunFrames(30);
    EXPECT_EQ(image->GetColor().r, 0.2f);
    EXPECT_EQ(image->GetColor().b, 0.6f) << "only the alpha moves";
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.02f);
    EXPECT_NEAR(grower->GetTransform().LocalScale().x, 1.5f, 0.02f);

    GameObject::Destroy(&image->GetGameObject());
    GameObject::Destroy(grower);
    driver.RunFrames(2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(grow.IsActive());
    fade.Kill(true); // nothing left to finish
    grow.Kill(true);
    driver.RunFrames(60);
    // Neither Kill(true) nor the 60 further frames, which pass the planned end at 1 s, may run the
    // callbacks of a tween whose target is gone.
    EXPECT_EQ(completions, 0);
}
