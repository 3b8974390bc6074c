/*
 * Checks when a GuiController reports that it has opened or closed, for animation by Animator
 * clips and by a popup tweener. The base fixture builds a canvas with one dialog and stores the
 * time of each OnOpen and OnClose call relative to t0, so tests call Start just before the
 * animation they measure. Time advances only through the driver, in steps of 0.01 s, which makes
 * the expected moments exact to about one frame. The derived fixture adds a GuiPopupTweener with
 * four elements and records when their effects end.
 */
#include "gui/GuiController.h"

#include "GuiTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;
using Vellum::Gui::GuiController;
using Vellum::Gui::GuiPopupTweener;

namespace {

class AnimatedTestDialog : public GuiController {};

// Idle until "open" or "close" is triggered; each plays its clip of the same name once.
std::shared_ptr<const AnimatorController> OpenCloseController(double openLength, double closeLength) {
    // The lengths are written into the JSON as text; std::to_string gives six decimals, so 0.6
    // becomes 0.600000.
    return AnimatorController::FromJson(
        R"({"parameters": [{"name": "open", "type": "trigger"}, {"name": "close", "type": "trigger"}],
            "layers": [{"states": [
              {"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
              {"name": "Open", "clip": {"name": "open", "length": )" +
            std::to_string(openLength) + R"(}},
              {"name": "Close", "clip": {"name": "close", "length": )" +
            std::to_string(closeLength) + R"(}}],
            "transitions": [
              {"from": "Any", "to": "Open", "conditions": [{"parameter": "open"}]},
              {"from": "Any", "to": "Close", "conditions": [{"parameter": "close"}]}]}]})",
        "dialog.json");
}

class GuiControllerAnimationTest : public ::testing::Test {
protected:
    GuiControllerAnimationTest() {
        auto* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        dialog = CreateUiObject("Dialog", canvas);
        dialog->AddComponent<CanvasGroup>();
        gui = dialog->AddComponent<AnimatedTestDialog>();
        // The callback reads t0 when it runs, not when it is set, so a later call to Start applies
        // to it.
        gui->OnOpen = [this] { opened.push_back(Time::GameTime() - t0); };
        gui->OnClose = [this] { closed.push_back(Time::GameTime() - t0); };
    }
    Animator* AddAnimator(const char* name, double openLength, double closeLength) {
        auto* object = CreateUiObject(name, dialog);
        return object->AddComponent<Animator>(OpenCloseController(openLength, closeLength));
    }
    void Start() { t0 = Time::GameTime(); }

    // The runtime comes first among the members: the driver and the scene objects need it, and it
    // is destroyed after the members below it.
    Runtime rt;
    HeadlessDriver driver{rt, 0.01};
    GameObject* dialog = nullptr;
    AnimatedTestDialog* gui = nullptr;
    std::vector<double> opened, closed;
    double t0 = 0;
};

TEST_F(GuiControllerAnimationTest, AnimatorKindWaitsForTheLongestClipAtItsSpeed) {
    gui->_animationType = GuiController::AnimationType::Animator;
    // Different speeds for the two directions show that each uses its own field.
    gui->_openSpeed = 2.0f;
    gui->_closeSpeed = 0.5f;
    auto* frame = AddAnimator("Frame", 0.6, 0.2);
    auto* content = AddAnimator("Content", 0.9, 0.3);
    // The new animators get one frame before the controller uses them.
    driver.Frame();

    Start();
    gui->AnimateOpen();
    // No frame has run since the call, so the trigger is still set and can be read back.
    EXPECT_TRUE(frame->GetBool("open")) << "the trigger is fired at once";
    EXPECT_DOUBLE_EQ(content->Speed(), 2.0);
    // The longest open clip lasts 0.9 s, which at speed 2 takes 0.45 s. At 0.44 s nothing may be
    // reported, and 0.03 s later it must be.
    driver.RunSeconds(0.44);
    EXPECT_TRUE(opened.empty());
    driver.RunSeconds(0.03);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NEAR(opened[0], 0.45, 0.011); // 0.9 s of clip at double speed

    Start();
    gui->AnimateClose();
    EXPECT_TRUE(content->GetBool("close"));
    EXPECT_DOUBLE_EQ(frame->Speed(), 0.5);
    // The longest close clip is 0.3 s, which at speed 0.5 takes 0.6 s, so 0.7 s is enough.
    driver.RunSeconds(0.7);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NEAR(closed[0], 0.6, 0.011); // 0.3 s of clip at half speed
}

TEST_F(GuiControllerAnimationTest, ClosingWhileTheOpenClipWaitsClosesAtOnceWithoutAClip) {
    gui->_animationType = GuiController::AnimationType::Animator;
    auto* animator = AddAnimator("Frame", 1.0, 0.5);
    driver.Frame();
    Start();
    gui->AnimateOpen();
    // The open clip lasts 1 s, so at 0.3 s the controller is still waiting for it.
    driver.RunSeconds(0.3);
    gui->AnimateClose();
    // Checked without a frame in between: an interrupted opening is closed inside the call, and
    // the close trigger is not fired.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NEAR(closed[0], 0.3, 0.011);
    EXPECT_FALSE(animator->GetBool("close"));
    // Runs well past the end of both clips, so a wait that was still alive would report by now.
    driver.RunSeconds(2.0);
    EXPECT_TRUE(opened.empty()) << "the stopped opening never reports";
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(GuiControllerAnimationTest, AnimatorKindWithoutAMatchingClipFinishesNextFrame) {
    gui->_animationType = GuiController::AnimationType::Animator;
    auto* other = CreateUiObject("Other", dialog);
    // The only clip is a 1 s idle. It must not be taken for an opening, or the report would come
    // much later than the next frame.
    other->AddComponent<Animator>(AnimatorController::FromJson(
        R"({"layers": [{"states": [{"name": "Idle", "clip": {"name": "idle", "length": 1}}]}]})",
        "idle.json"));
    driver.Frame();
    gui->AnimateOpen();
    // Even with nothing to wait for, the report does not come inside the call.
    EXPECT_TRUE(opened.empty());
    driver.Frame();
    EXPECT_EQ(opened.size(), 1u);
}

class PopupTweenerKindTest : public GuiControllerAnimationTest {
protected:
    PopupTweenerKindTest() {
        gui->_animationType = GuiController::AnimationType::PopupTweener;
        tweener = dialog->AddComponent<GuiPopupTweener>();
        for (const char* name : {"Title", "Skipped", "Body", "Button"}) {
            auto* element = CreateUiObject(name, dialog);
            elements.push_back(element);
            tweener->elements.emplace_back(element);
        }
        // Made inactive before opening, so the tweener has to skip it: three effects are expected
        // from four elements.
        elements[1]->SetActive(false);
        gui->_popupTweener = tweener;
        sub = tweener->EffectEnded().Subscribe([this] { settled.push_back(Time::GameTime() - t0); });
    }
    GuiPopupTweener* tweener = nullptr;
    std::vector<GameObject*> elements;
    std::vector<double> settled;
    // Members of this class are destroyed before those of the base, so the subscription is gone
    // before the runtime is.
    Subscription sub;
};

TEST_F(PopupTweenerKindTest, OpensAtOnceWhileElementsPopAndClosesByFading) {
    driver.Frame();
    Start();
    gui->AnimateOpen();
    ASSERT_EQ(opened.size(), 1u) << "reported open in the same call";
    // The small starting scale is applied in the call itself, so the element does not appear at
    // full size for a frame.
    EXPECT_EQ(elements[0]->GetTransform().LocalScale(), glm::vec3(0.3f));
    driver.RunSeconds(1.0);
    ASSERT_EQ(settled.size(), 3u);
    // The first effect ends after 0.5 s and the next ones 0.2 s apart. If the inactive element
    // took a turn, the last two would end at 0.9 and 1.1.
    const double expected[] = {0.5, 0.7, 0.9}; // the inactive element does not lengthen the next
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(settled[i], expected[i], 0.011) << i;
    // Includes the inactive element, which must not be left at the small starting scale.
    for (auto* element : elements)
        EXPECT_EQ(element->GetTransform().LocalScale(), glm::vec3(1.0f));

    Start();
    gui->AnimateClose();
    EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
    // The fade is still running after 0.2 s and has finished by 0.3 s.
    driver.RunSeconds(0.2);
    EXPECT_TRUE(closed.empty());
    driver.RunSeconds(0.1);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->Alpha(), 0.0f);
}

TEST_F(PopupTweenerKindTest, WithoutATweenerItWarnsAndOpensAtOnce) {
    GuiTest::LogCapture log;
    // The tweener component is still on the dialog; only the controller's field is cleared, so the
    // field is what decides.
    gui->_popupTweener = nullptr;
    gui->AnimateOpen();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log.Has("No PopupFX for " + Quillon::Common::FullTypeName(typeid(AnimatedTestDialog))));
}

TEST_F(PopupTweenerKindTest, ATweenerDestroyedMidwayRaisesNothingMore) {
    gui->AnimateOpen();
    driver.RunSeconds(0.2);
    // At 0.2 s no effect has ended yet, since the first would take 0.5 s. Only the component is
    // destroyed, while the elements live on.
    GameObject::DestroyImmediate(tweener);
    driver.RunSeconds(1.0); // a completion reaching the destroyed tweener would be a use after free
    EXPECT_TRUE(settled.empty());
}

} // namespace
