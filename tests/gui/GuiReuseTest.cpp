// A pooled GUI used again after an earlier show must start clean: visible, with no close of
// the earlier use left to run, and its gentle animation found on the first show.
#include "GuiTestSupport.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace GuiTest;
using Vellum::Gui::DisplayMode;
using Vellum::Gui::GuiController;
using Vellum::Gui::GuiControllerBase;
using Vellum::Gui::GuiStackChange;

namespace GuiTest {
// Opens and closes with the clips of its gentle animation (on a child, as templates do).
class GentleTestDialog : public CountingController {};
} // namespace GuiTest

namespace {

bool Out(const GuiControllerBase* c) {
    return !c->GetGameObject().ActiveSelf();
}

// Counts top changes and stack departures instead of recording them, since these tests ask how
// often a close takes effect. Tests set the counters back to zero before the step they measure.
class GuiReuseTest : public GuiSceneTest {
protected:
    void SetUp() override {
        GuiSceneTest::SetUp();
        _subs.Add(manager->TopChanged().Subscribe([this](GuiControllerBase*) { ++topChanges; }));
        _subs.Add(manager->OnGuiStackChanged().Subscribe([this](const GuiStackChange& c) {
            if (!c.Shown) ++leftStack;
        }));
    }
    // Gives up after two seconds of frames. The ASSERT leaves only this helper, so the calling
    // test goes on after a failure.
    void UntilOut(GuiControllerBase* c) {
        for (int i = 0; i < 120 && !Out(c); ++i)
            driver.Frame();
        ASSERT_TRUE(Out(c));
    }
    // A pool template of a dialog with a 0.2 s opening clip and a 0.2 s closing one.
    void AddGentleTemplate() {
        Pool()->AddTemplate(
            "GentleTestDialog",
            [](Engine::GameObject* parent) {
                auto* object = Engine::CreateUiObject("GentleTestDialog", parent);
                object->AddComponent<Engine::CanvasGroup>();
                auto* dialog = object->AddComponent<GentleTestDialog>();
                // Set while the template object is built, so the kind of animation is known before
                // the first show, which is the one under test.
                dialog->_animationType = GuiController::AnimationType::GentleAnimation;
                auto* body = Engine::CreateUiObject("Body", object);
                auto* animation = body->AddComponent<Engine::Animation>();
                // Leaves starting the clips to the controller; otherwise a clip playing by itself
                // could pass for the opening animation.
                animation->SetPlayAutomatically(false);
                // Both clips scale from half to full size. The test looks only at whether a clip
                // is playing and when it ends, so the closing one needs no reversed curve.
                for (const char* name : {"open", "close"}) {
                    auto clip = std::make_shared<Engine::AnimationClip>(name, 0.2);
                    clip->AddCurve("", Engine::CurveProperty::LocalScale,
                                   {{0.0, glm::vec3(0.5f)}, {0.2, glm::vec3(1.0f)}});
                    animation->AddClip(clip);
                }
                body->AddComponent<Vellum::Utils::GentleAnimation>();
                return object;
            },
            1);
    }

    int topChanges = 0;
    int leftStack = 0;
    Engine::SubscriptionBag _subs;
};

TEST_F(GuiReuseTest, CloseImmediateAfterAnEarlierAnimatedCloseClosesOnce) {
    auto* dialog = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    manager->Close(dialog, true);
    UntilOut(dialog);
    auto* again = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    ASSERT_EQ(again, dialog); // the pool hands the same instance out again
    // Drops the counts of the first show and close, so the checks below see only the second use.
    topChanges = 0;
    leftStack = 0;
    LogCapture log;
    again->CloseImmediate();
    // Exactly one of each. If a close step of the earlier use were still attached to this pooled
    // instance, it would run again here, raising the counts or trying to despawn the object twice.
    EXPECT_EQ(topChanges, 1);
    EXPECT_EQ(leftStack, 1);
    EXPECT_TRUE(Out(again));
    EXPECT_TRUE(manager->Stack().empty());
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("cannot despawn"), std::string::npos) << line;
}

// Pairs the mode of a first GUI with the mode that hides it, since the two kinds of hiding leave
// different state behind: a disabled canvas or a position off screen.
struct HiddenCase {
    const char* name;
    DisplayMode first;
    DisplayMode over; // the mode that hides the first GUI
};
void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedWhileHidden : public GuiReuseTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(ClosedWhileHidden, ComesBackVisible) {
    const auto c = GetParam();
    GuiControllerBase* first = manager->Show<AlertTestDialog>(c.first);
    manager->Show<ConfirmTestDialog>(c.over);
    ASSERT_TRUE(first->IsHidden());
    // Closes the first GUI while it is still hidden, so it goes back to the pool without having
    // been revealed by the close of the one above it.
    manager->CloseAllExcept({});
    UntilOut(first);

    auto* again = manager->Show<AlertTestDialog>(c.first);
    ASSERT_EQ(again, first);
    EXPECT_FALSE(again->IsHidden());
    // A GUI may have no canvas of its own, hence the guard. Together with the position check
    // below, this covers both ways of hiding whichever case is running.
    if (auto* canvas = again->GetCanvas()) EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(again->ThisRectTransform().AnchoredPosition(), glm::vec2(0.0f));
    driver.RunFrames(20);
    EXPECT_TRUE(again->Visible());
}

INSTANTIATE_TEST_SUITE_P(Modes, ClosedWhileHidden,
                         ::testing::Values(HiddenCase{"DialogUnderAddFront", DisplayMode::Dialog,
                                                      DisplayMode::DialogAddFront},
                                           HiddenCase{"ScreenUnderHideScreen", DisplayMode::Screen,
                                                      DisplayMode::DialogHideScreen}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the same dialog pair as the first case above, but through CloseAllDialogs, which has to
// clear the hidden state just as CloseAllExcept does.
TEST_F(GuiReuseTest, CloseAllDialogsThenShowingTheHiddenOneAgainShowsIt) {
    auto* first = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    manager->Show<ConfirmTestDialog>(DisplayMode::DialogAddFront);
    manager->CloseAllDialogs();
    UntilOut(first);
    auto* again = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    ASSERT_EQ(again, first);
    EXPECT_FALSE(again->IsHidden());
    ASSERT_NE(again->GetCanvas(), nullptr);
    EXPECT_TRUE(again->GetCanvas()->Enabled());
}

TEST_F(GuiReuseTest, GentleAnimationKindAnimatesItsFirstShow) {
    // The template has to be in the pool before Show asks for it.
    AddGentleTemplate();
    LogCapture log;
    auto* dialog = manager->Show<GentleTestDialog>(DisplayMode::Dialog);
    ASSERT_NE(dialog, nullptr);
    int opens = 0;
    // Can be attached after Show because the opening animation takes several frames, so the
    // callback is still to come.
    dialog->OnOpen = [&] { ++opens; };
    auto* gentle = dialog->GetGentleAnimation();
    ASSERT_NE(gentle, nullptr);
    EXPECT_TRUE(gentle->IsPlaying());
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("No GentleAnimation"), std::string::npos) << line;
    // 0.2 s of clip: six steps after step 0, finished on the seventh.
    driver.RunFrames(6);
    EXPECT_EQ(opens, 0);
    // Ten more frames go well past the end of the clip, so a callback that fired twice would show
    // up in the count.
    driver.RunFrames(10);
    EXPECT_EQ(opens, 1);

    manager->Close(dialog, true);
    EXPECT_TRUE(gentle->IsPlaying()); // the closing clip
    UntilOut(dialog);
}

} // namespace
