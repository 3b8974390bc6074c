/*
 * Checks when the static canvas stops taking input: while a one-shot open or close animation plays
 * on a GUI below it, or while code holds a block. Each test hangs a panel with a small animator
 * built from JSON under the canvas, steps frames and reads the interactable flag of the canvas's
 * group. An added GUI is picked up during a frame, so the tests differ in whether frames run
 * before a state is played.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "gui/Canvases.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vellum::Gui::Canvases::StaticCanvas;

// A GUI animator: "Idle" loops; "Open" and "Close" play once for 0.5 s and return to "Idle".
std::shared_ptr<const Engine::AnimatorController> GuiAnimatorController(bool openLoops,
                                                                        bool withClose = true) {
    // The loop flag for Open sits on the state, while Idle has it inside its clip.
    std::string states = R"({"name": "Idle", "clip": {"length": 1, "loop": true}},
        {"name": "Open", "clip": {"length": 0.5}, "loop": )" +
                         std::string(openLoops ? "true" : "false") + "}";
    if (withClose) states += R"(, {"name": "Close", "clip": {"length": 0.5}})";
    return Engine::AnimatorController::FromJson(
        R"({"layers": [{"name": "Base", "states": [)" + states + R"(]}]})", "test");
}

class StaticCanvasInputTest : public GuiTest::GuiSceneTest {
protected:
    StaticCanvas* Canvas() const { return StaticCanvas::Instance(); }
    bool Interactable() const { return Canvas()->GetComponent<Engine::CanvasGroup>()->Interactable(); }
    // The animator sits on a child of the added object, so removing the whole GUI means destroying
    // the animator's parent.
    Engine::Animator* AddGui(std::shared_ptr<const Engine::AnimatorController> controller) {
        auto* gui = Engine::GameObject::Create("Gui", &Canvas()->GetGameObject());
        auto* panel = Engine::GameObject::Create("Panel", gui);
        return panel->AddComponent<Engine::Animator>(std::move(controller));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }
};

TEST_F(StaticCanvasInputTest, OneShotOpenAndCloseBlockTapsUntilTheyEnd) {
    for (const char* state : {"Open", "Close"}) {
        SCOPED_TRACE(state);
        auto* animator = AddGui(GuiAnimatorController(false));
        Frames(2);
        ASSERT_TRUE(Interactable());
        animator->Play(state);
        Frames(2);
        EXPECT_FALSE(Interactable());
        Frames(12); // 0.25 s: halfway
        EXPECT_FALSE(Interactable());
        // 2 + 12 + 20 = 34 frames, about 0.57 s, which is past the 0.5 s clip.
        Frames(20);
        EXPECT_TRUE(Interactable());
        // Removes the first round's GUI, so the round for Close starts without the animator that
        // played Open.
        Engine::GameObject::DestroyImmediate(
            &animator->GetGameObject().GetTransform().Parent()->GetGameObject());
        Frames(1);
    }
}

TEST_F(StaticCanvasInputTest, ALoopingOpenOrAnAnimatorWithoutCloseDoesNotBlock) {
    auto* looping = AddGui(GuiAnimatorController(true));
    auto* openOnly = AddGui(GuiAnimatorController(false, false));
    Frames(2);
    // Only the looping animator is counted; the one without Close is not watched at all.
    EXPECT_EQ(Canvas()->WatchedAnimatorCount(), 1u);
    looping->Play("Open");
    openOnly->Play("Open");
    // About 0.17 s, so both Open states are still playing and the result is not due to an
    // animation that has already ended.
    Frames(10);
    EXPECT_TRUE(Interactable());
}

TEST_F(StaticCanvasInputTest, AGuiAddedWithItsAnimationOnlyRefreshesTheListOnTheFirstFrame) {
    Frames(1);
    auto* animator = AddGui(GuiAnimatorController(false));
    animator->Play("Open");
    // This frame goes into refreshing the list, so the animator is counted but taps still get
    // through. The next frame sees Open playing and blocks.
    driver.Frame();
    EXPECT_TRUE(Interactable());
    EXPECT_EQ(Canvas()->WatchedAnimatorCount(), 1u);
    driver.Frame();
    EXPECT_FALSE(Interactable());
}

TEST_F(StaticCanvasInputTest, CodeBlockHoldsRegardlessOfAnimations) {
    AddGui(GuiAnimatorController(false));
    Frames(2);
    Canvas()->SetInputBlock(true);
    // About 0.67 s, longer than the 0.5 s a one-shot clip could block, and only Idle is playing.
    Frames(40);
    EXPECT_FALSE(Interactable());
    Canvas()->SetInputBlock(false);
    Frames(1);
    EXPECT_TRUE(Interactable());
}

} // namespace
