/*
 * Follows a window's elements as they pop in, checking their scales and the times at which each
 * one settles. The fixture builds four elements, one inactive and one with a scale of its own, and
 * its subscription to EffectEnded adds a time to ended for every completion. The tests then run
 * the effect to its end, cancel it, restart it or destroy it midway, and compare the scales and
 * the number of completions.
 */
#include "ui_effects/UIWindowPopupFx.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using Quillon::Common::UI::UIWindowPopupFx;

namespace {

class UIWindowPopupFxTest : public ::testing::Test {
protected:
    UIWindowPopupFxTest() {
        auto* window = CreateUiObject("Window");
        fx = window->AddComponent<UIWindowPopupFx>();
        for (const char* name : {"Title", "Hidden", "Body", "Button"}) {
            auto* element = CreateUiObject(name, window);
            elements.push_back(element);
            fx->elements.emplace_back(element);
        }
        elements[1]->SetActive(false);
        // A scale other than 1 shows whether the effect works from the element's own scale: 2 *
        // 0.3 gives the 0.6 expected later.
        elements[2]->GetTransform().SetLocalScale(glm::vec3(2.0f));
        sub = fx->EffectEnded().Subscribe([this] { ended.push_back(Time::UnscaledTime() - t0); });
    }
    glm::vec3 ScaleOf(int i) const { return elements[i]->GetTransform().LocalScale(); }

    Runtime rt;
    HeadlessDriver driver{rt, 0.01};
    UIWindowPopupFx* fx = nullptr;
    std::vector<GameObject*> elements;
    std::vector<double> ended;
    double t0 = 0;
    // Declared last so that it is destroyed first, before the list its callback writes to.
    Subscription sub;
};

TEST_F(UIWindowPopupFxTest, ActiveElementsSettleOneAfterAnotherOnUnscaledTime) {
    Time::SetTimeScale(0.0); // a paused game does not hold the window back
    t0 = Time::UnscaledTime();
    fx->StartFx();
    EXPECT_EQ(ScaleOf(0), glm::vec3(0.3f));
    EXPECT_EQ(ScaleOf(1), glm::vec3(1.0f)) << "inactive elements are left alone";
    EXPECT_EQ(ScaleOf(2), glm::vec3(0.6f)) << "starts at startScale times its own scale";

    bool overshot = false;
    // One second outlasts the slowest element, which lands at 0.9 s.
    while (Time::UnscaledTime() - t0 < 1.0) {
        driver.Frame();
        overshot = overshot || ScaleOf(2).x > 2.0f;
    }
    Time::SetTimeScale(1.0);
    EXPECT_TRUE(overshot) << "ease-out-back passes the final scale";
    ASSERT_EQ(ended.size(), 3u);
    // Title, Body, Button: 0.5, 0.7, 0.9 s; the inactive element does not lengthen the next.
    const double expected[] = {0.5, 0.7, 0.9};
    // The tolerance allows one 0.01 s frame plus rounding.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ended[i], expected[i], 0.011) << i;
    EXPECT_EQ(ScaleOf(0), glm::vec3(1.0f));
    EXPECT_EQ(ScaleOf(2), glm::vec3(2.0f));
    EXPECT_EQ(ScaleOf(3), glm::vec3(1.0f));
}

TEST_F(UIWindowPopupFxTest, CancelEndsEveryElementAtItsFinalScale) {
    fx->StartFx();
    driver.Frame();
    fx->CancelFx();
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(ScaleOf(0), glm::vec3(1.0f));
    EXPECT_EQ(ScaleOf(2), glm::vec3(2.0f));
    driver.RunSeconds(1.0);
    EXPECT_EQ(ended.size(), 3u) << "cancelled tweens do not complete again";
}

TEST_F(UIWindowPopupFxTest, RestartingMidwayDoesNotShrinkTheElements) {
    fx->StartFx();
    // No element has landed at 0.2 s, so the restart itself must complete all three; with the
    // second run that makes six.
    driver.RunSeconds(0.2);
    fx->StartFx(); // the running tweens complete first, so the final scales are the real ones
    EXPECT_EQ(ScaleOf(2), glm::vec3(0.6f));
    driver.RunSeconds(1.0);
    EXPECT_EQ(ended.size(), 6u);
    EXPECT_EQ(ScaleOf(0), glm::vec3(1.0f));
    EXPECT_EQ(ScaleOf(2), glm::vec3(2.0f));
}

TEST_F(UIWindowPopupFxTest, DestroyingTheEffectMidwayStopsItsTweens) {
    fx->StartFx();
    driver.Frame();
    GameObject::DestroyImmediate(fx);
    driver.RunSeconds(1.0); // no completion may reach the destroyed component
    EXPECT_TRUE(ended.empty());
}

} // namespace
