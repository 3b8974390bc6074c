/*
 * Exercises the on-screen message panel through its manager: coloured notices that stack, slide
 * and expire, and a connection line with an animated icon. The scene tests ask the manager to show
 * something, step 60 frames per simulated second, and read back texts, animator states, alpha
 * values or the layout position. Quality level and time scale are static engine settings, so
 * teardown resets them after each of these tests. The wave curve is also tested as a plain
 * function, without a scene.
 */
#include "gui/ScreenMessage.h"
#include "common/FrameworkSetup.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/display/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Vellum::Gui::ConnectingIcon;
using Vellum::Gui::MessageElement;
using Vellum::Gui::Controllers::ScreenMessage;

class ScreenMessageTest : public GuiTest::GuiSceneTest {
protected:
    // Does not call the base SetUp, because that one would load a different scene.
    void SetUp() override {
        Quillon::Common::InstallFrameworkSeams();
        Load("gui/ScreenMessageScene.json");
    }
    void TearDown() override {
        // Resetting here rather than in the tests keeps a zero time scale or the lowest quality
        // from reaching the next test, even when an assertion has failed.
        Engine::QualitySettings::SetQualityLevel(Engine::QualitySettings::kDefaultLevel);
        Engine::Time::SetTimeScale(1);
        GuiSceneTest::TearDown();
    }
    // Rounds to whole frames: 2.9 s is 174 frames, and 0.125 s is 7.5, which becomes 8.
    void Seconds(double s) {
        const int frames = static_cast<int>(std::lround(s * 60));
        for (int i = 0; i < frames; ++i)
            driver.Frame();
    }
    ScreenMessage* Screen() const { return manager->TryGet<ScreenMessage>(); }
    // Leaves out notices that are destroyed but still listed. The panel must exist, since Screen()
    // is used here without a check.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto* notice : Screen()->Notices())
            if (!notice->GetGameObject().IsDestroyed()) out.push_back(notice->Label()->GetText());
        return out;
    }
    static std::string State(MessageElement* notice) {
        return notice->_animator->GetCurrentAnimatorStateInfo(0).Name;
    }
    float LayoutY() const { return Screen()->LayoutRoot()->AnchoredPosition().y; }
};

TEST_F(ScreenMessageTest, TheManagerShowsNoticesInTheirColours) {
    struct Case {
        const char* text;
        Engine::Color color;
    };
    manager->ShowAlert("alert");
    manager->ShowMessage("message");
    // A delay of 0 or -1 shows the warning at once: all four notices are read back before a frame
    // has run.
    manager->ShowWarning("warning", 0);
    manager->ShowWarning("also warning", -1);
    const std::vector<Case> cases = {{"alert", {1, 0, 0, 1}},
                                     {"message", {1, 1, 1, 1}},
                                     {"warning", {1, 0.92156863f, 0.015686275f, 1}},
                                     {"also warning", {1, 0.92156863f, 0.015686275f, 1}}};
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->GetDisplayMode(), Vellum::Gui::DisplayMode::Persistent);
    EXPECT_EQ(manager->GetAll<ScreenMessage>().size(), 1u);
    auto notices = Screen()->Notices();
    ASSERT_EQ(notices.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(notices[i]->Label()->GetText(), cases[i].text);
        EXPECT_EQ(notices[i]->Label()->GetColor(), cases[i].color);
        EXPECT_TRUE(notices[i]->GetGameObject().ActiveInHierarchy());
    }
    driver.Frame();
    EXPECT_EQ(State(notices[0]), "Shown");
    // Stacked: newest at the bottom, one notice height (80) apart.
    EXPECT_EQ(Engine::RectTransformOf(notices[3]->GetGameObject()).AnchoredPosition().y, 0.0f);
    // Three newer notices lie below the oldest, which puts it at 3 * 80 = 240.
    EXPECT_EQ(Engine::RectTransformOf(notices[0]->GetGameObject()).AnchoredPosition().y, 240.0f);
}

TEST_F(ScreenMessageTest, ANoticeHidesAfterThreeSecondsOfUnscaledTime) {
    manager->ShowMessage("bye");
    // Scaled time stands still from here on, so only unscaled time can bring the notice to its
    // end.
    Engine::Time::SetTimeScale(0.0);
    auto* notice = Screen()->Notices().front();
    Seconds(2.9);
    EXPECT_EQ(State(notice), "Shown");
    // 174 frames have passed; 12 more make 3.1 s, just beyond the limit.
    Seconds(0.2);
    EXPECT_EQ(State(notice), "Hiding");
    Seconds(0.6); // the hide clip ends with Kill
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ScreenMessageTest, SevenNoticesInOneFrameKeepTheNewestFive) {
    for (int i = 0; i < 7; ++i)
        manager->ShowMessage("n" + std::to_string(i));
    auto notices = Screen()->Notices();
    ASSERT_EQ(notices.size(), 7u);
    // Seven is two over the limit, so indexes 0 and 1 are marked as hiding at once, though they
    // stay in the list until they are gone.
    for (std::size_t i = 0; i < notices.size(); ++i)
        EXPECT_EQ(notices[i]->IsHiding(), i < 2) << i;
    // The hiding flag is set immediately, while the animator states are read after a frame.
    driver.Frame();
    EXPECT_EQ(State(notices[0]), "QuickHiding");
    EXPECT_EQ(State(notices[2]), "Shown");
    // 18 frames are enough for the quick hide to end, while the other five are still far from
    // their three seconds.
    Seconds(0.3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"n2", "n3", "n4", "n5", "n6"}));
}

TEST_F(ScreenMessageTest, TheStackSlidesUpIntoPlaceOverAQuarterSecond) {
    manager->ShowMessage("first");
    EXPECT_FLOAT_EQ(LayoutY(), 360.0f); // one notice (80) below the resting 440
    EXPECT_TRUE(Screen()->IsSliding());
    // Steps 8 frames, or 0.133 s. A straight line from 360 to 440 in 0.25 s would be at about
    // 402.7 by then, which the tolerance of 6 allows for.
    Seconds(0.125);
    EXPECT_NEAR(LayoutY(), 400.0f, 6.0f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(LayoutY(), 440.0f);
    EXPECT_FALSE(Screen()->IsSliding());
}

TEST_F(ScreenMessageTest, AtTheLowestQualityNoticesJustDisappear) {
    // At level 0 the layout is at its resting place straight away, and the sixth notice pushes out
    // the oldest within one frame instead of after a hide clip.
    Engine::QualitySettings::SetQualityLevel(0);
    for (int i = 0; i < 6; ++i)
        manager->ShowMessage("q" + std::to_string(i));
    EXPECT_FALSE(Screen()->IsSliding());
    EXPECT_FLOAT_EQ(LayoutY(), 440.0f);
    driver.Frame();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"q1", "q2", "q3", "q4", "q5"}));
    auto notices = Screen()->Notices();
    EXPECT_EQ(State(notices.front()), "Hidden"); // no trigger fired
    // Expiry still works at this level: with the frame above this makes 175 frames, under three
    // seconds, and 12 more go past it.
    Seconds(2.9);
    EXPECT_EQ(Texts().size(), 5u);
    Seconds(0.2);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ScreenMessageTest, ADelayedWarningAppearsLaterUnlessThePanelGoesFirst) {
    manager->ShowWarning("late", 2);
    // The panel is already up, as Texts() reads it; only the notice is late. 114 frames stop short
    // of the two seconds.
    Seconds(1.9);
    EXPECT_TRUE(Texts().empty());
    Seconds(0.2);
    ASSERT_EQ(Texts(), std::vector<std::string>{"late"});
    EXPECT_EQ(Screen()->Notices().front()->Label()->GetColor(), ScreenMessage::c_WarningColor);

    manager->ShowWarning("never", 1);
    auto* screen = Screen();
    // The warning still has a second to run when the panel closes. The 90 frames that follow go
    // past its due time, so one that was still scheduled would have appeared.
    manager->Close(screen, false);
    Seconds(1.5);
    // Uses the saved pointer because Screen() asks the manager, which has just closed the panel.
    for (auto* notice : screen->Notices())
        EXPECT_NE(notice->Label()->GetText(), "never");
}

TEST_F(ScreenMessageTest, TheConnectionLineStaysWhileWaitsAreOpen) {
    manager->ShowConnection(true, "Connecting");
    // Two starts open two waits, so it takes two ends to remove the line.
    manager->ShowConnection(true, "Connecting");
    auto* line = Screen()->_connectionElement.Get();
    auto* group = Screen()->GetComponent<Engine::CanvasGroup>();
    EXPECT_TRUE(line->GetGameObject().ActiveSelf());
    EXPECT_EQ(line->_label->GetText(), "Connecting");
    Seconds(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

    // Ends one of the two waits. The line stays, and the fade out and back in covers the change of
    // text; the retain count of 1 is the wait still open.
    manager->ShowConnection(false, "Still connecting");
    Seconds(0.1);
    EXPECT_LT(group->Alpha(), 1.0f); // fading out
    Seconds(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(line->GetGameObject().ActiveSelf());
    EXPECT_EQ(line->_label->GetText(), "Still connecting");
    EXPECT_EQ(Screen()->RetainCount(), 1);

    manager->ShowConnection(false, "Done");
    Seconds(0.5);
    EXPECT_FALSE(line->GetGameObject().ActiveSelf());
    // The group belongs to the whole panel and not to the line, so it has to return to full alpha
    // after the line has gone.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // Still in the stack: a persistent panel.
    EXPECT_EQ(Screen(), manager->TryGet<ScreenMessage>());

    // One end too many: the line waits for an extra start.
    manager->ShowConnection(false, "");
    Seconds(0.5);
    // After the surplus end the count behaves as if it were -1: this start brings it to 0 and the
    // next one to 1, which shows the line.
    manager->ShowConnection(true, "Again");
    EXPECT_FALSE(line->GetGameObject().ActiveSelf());
    manager->ShowConnection(true, "Again");
    EXPECT_TRUE(line->GetGameObject().ActiveSelf());
}

TEST_F(ScreenMessageTest, TheIconFadesInTheAntennaThenPulsesItsWaves) {
    manager->ShowConnection(true, "Connecting");
    auto* icon = Screen()->_connectionElement->_connectingIcon.Get();
    ASSERT_TRUE(icon->GetGameObject().ActiveInHierarchy());
    auto* radio = icon->_radioIcon.Get();
    auto* wave = icon->_waveIcons[0].Get();
    EXPECT_EQ(radio->Alpha(), 0.0f);
    // Antenna delay 0.2 s and fade-in 0.4 s; the wave: delay 0.5, fade 0.2, stay 0.3, period 1.2.
    struct Case {
        double at;
        float radio;
        float wave;
    };
    // The first wave starts at 0.2 + 0.4 + 0.5 = 1.1 s. At 1.2 it is halfway through its 0.2 s
    // rise, giving 0.5; at 1.45 it is held at 1; at 1.75 it is 0.15 s into the 0.2 s fall, giving
    // 0.25. The next cycles start at 2.3 and 3.5, hence 0.5 again at 2.4 and 3.6. The antenna at
    // 0.4 is 0.2 s into its 0.4 s fade, also 0.5.
    const std::vector<Case> cases = {{0.1, 0.0f, 0.0f},  {0.4, 0.5f, 0.0f},  {1.0, 1.0f, 0.0f},
                                     {1.2, 1.0f, 0.5f},  {1.45, 1.0f, 1.0f}, {1.75, 1.0f, 0.25f},
                                     {2.0, 1.0f, 0.0f},  {2.3, 1.0f, 0.0f},  {2.4, 1.0f, 0.5f},
                                     {2.65, 1.0f, 1.0f}, {3.6, 1.0f, 0.5f}};
    double now = 0;
    for (const auto& c : cases) {
        // The times in the table are absolute, so only the difference is stepped. Each difference
        // is a whole number of frames, such as 1.45 - 1.2 = 0.25 s, or 15.
        Seconds(c.at - now);
        now = c.at;
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(radio->Alpha(), c.radio, 0.01f);
        EXPECT_NEAR(wave->Alpha(), c.wave, 0.01f);
    }
}

TEST(ConnectingIconWaveTest, OneCycleRisesStaysFallsAndRests) {
    struct Case {
        float a;
        float alpha;
    };
    // With these arguments the wave rises until 0.2, stays full until 0.5, falls until 0.7 and
    // rests until 1.2. So 0.6 is halfway down, while 1.3 and 2.5 both lie 0.1 into a later cycle
    // (2.5 - 2 * 1.2 = 0.1) and give the same 0.5 as the first row.
    for (const Case& c : std::vector<Case>{{0.1f, 0.5f},
                                           {0.2f, 1.0f},
                                           {0.45f, 1.0f},
                                           {0.6f, 0.5f},
                                           {0.75f, 0.0f},
                                           {1.19f, 0.0f},
                                           {1.3f, 0.5f},
                                           {2.5f, 0.5f}})
        EXPECT_NEAR(ConnectingIcon::WaveAlpha(c.a, 0.2f, 0.3f, 1.2f), c.alpha, 1e-4f) << c.a;
}

} // namespace
