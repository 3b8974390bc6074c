// The win and fail screens in the shipped game scene: the continue button stays invisible and
// inert for the configured delay, fades in over 0.3 s on unscaled time, then takes one click.

#include "game/managers/CSound.h"
#include "PlayScreensSupport.h"

#include "game/screens/ResultScreens.h"
#include "game/screens/TopPanel.h"

using namespace PlayScreens;
using Vellum::HyperCasualTemplate::Gui::FailScreen;
using Vellum::HyperCasualTemplate::Gui::ResultScreen;
using Vellum::HyperCasualTemplate::Gui::WinScreen;

namespace {

// Plays the end of a level in a full GameScene, built anew for each test. OnLevelCompleted brings
// up a win or fail screen, injected taps and keys work its continue button, and subscriptions to
// LoadNextLevel and RestartLevel count what comes out. A second test follows the reward from the
// config into the screen's text and the player's money. HandOver has to run before the level is
// completed, and its cover must have faded before a tap can reach the button.
struct Case {
    const char* name;
    bool win;
    double timeScale; // the game's time scale while the screen is up
};

class ResultScreensTest : public ::testing::TestWithParam<Case> {};

// Returns the common base so that one test body serves both screens; null when the expected screen
// is not active on the manager's stack.
ResultScreen* ShownResult(GameScene& scene, bool win) {
    if (win) return scene.Shown<WinScreen>();
    return scene.Shown<FailScreen>();
}

} // namespace

TEST_P(ResultScreensTest, ContinueComesAfterTheDelayAndTheFadeAndTakesOneClick) {
    const Case c = GetParam();
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    const float delay = scene.config->Core().continueButtonDelayTime;
    ASSERT_FLOAT_EQ(delay, 1.5f) << "the shipped delay";
    int next = 0, restarts = 0;
    Engine::SubscriptionBag bag;
    bag.Add(scene.game->LoadNextLevel.Subscribe([&] { ++next; }));
    bag.Add(scene.game->RestartLevel.Subscribe([&](bool change) {
        EXPECT_FALSE(change);
        ++restarts;
    }));
    // Hidden first, so the alpha check near the end proves that continue brought the panel back.
    Vellum::HyperCasualTemplate::Gui::TopPanel::SetShown(false); // as during a fight
    scene.game->OnLevelCompleted.Execute(c.win);
    Engine::Time::SetTimeScale(c.timeScale);
    // Now() reads unscaled time, so the delay is measured the same way at time scale 0 as at 1.
    const double opened = scene.Now();
    scene.Frames(1);
    auto* screen = ShownResult(scene, c.win);
    ASSERT_NE(screen, nullptr);
    auto* button = screen->continueBtn.Get();
    auto* group = screen->continueBtnCanvasGroup.Get();
    ASSERT_TRUE(button && group);
    auto clicks = [&] { return next + restarts; };

    // Invisible and inert for the whole delay, to clicks and to the Return key alike.
    while (scene.Now() - opened < delay - 0.05) {
        EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "at " << scene.Now() - opened << " s";
        EXPECT_FALSE(button->IsInteractable());
        // Tap runs one frame and PressKey two, so a pass lasts 3/60 = 0.05 s. The last pass starts
        // before 1.45 s and therefore ends before the 1.5 s delay does.
        scene.Tap(button->GetGameObject());
        scene.PressKey(Engine::Key::Return);
    }
    EXPECT_EQ(clicks(), 0);
    // Then the fade: 0.3 s, still inert until it is done.
    scene.Seconds(delay + 0.15 - (scene.Now() - opened));
    // At 1.65 s the fade is about half done; the wide bounds leave room for frame rounding.
    EXPECT_GT(group->Alpha(), 0.2f);
    EXPECT_LT(group->Alpha(), 0.8f);
    EXPECT_FALSE(button->IsInteractable());
    scene.Tap(button->GetGameObject());
    EXPECT_EQ(clicks(), 0);
    scene.Seconds(0.2);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(screen->ContinueArmed());

    int clickSounds = 0;
    auto sound = Quillon::Common::App::Common().Resolve<Vellum::HyperCasualTemplate::Managers::CSound>();
    ASSERT_NE(sound, nullptr);
    bag.Add(sound->PlaySound.Subscribe([&](Vellum::HyperCasualTemplate::Managers::SoundType t) {
        if (t == Vellum::HyperCasualTemplate::Managers::SoundType::ButtonClick) ++clickSounds;
    }));
    scene.Tap(button->GetGameObject());
    EXPECT_EQ(clickSounds, 1) << "one click sound for one press";
    // Both counters are checked, so a win that also restarts the level, or a loss that also loads
    // the next, fails here.
    EXPECT_EQ(next, c.win ? 1 : 0);
    EXPECT_EQ(restarts, c.win ? 0 : 1);
    auto* panel = scene.Shown<Vellum::HyperCasualTemplate::Gui::TopPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f)
        << "continue shows the top panel again";
    scene.Tap(button->GetGameObject());
    scene.PressKey(Engine::Key::Return);
    EXPECT_EQ(clicks(), 1) << "one click per opening";
}

// The scaled cases catch a delay run on game time: at 0.25 it would last 6 s instead of 1.5 s, and
// at 0 it would never end.
INSTANTIATE_TEST_SUITE_P(Screens, ResultScreensTest,
                         ::testing::Values(Case{"Win", true, 1.0}, Case{"Fail", false, 1.0},
                                           Case{"WinWhilePaused", true, 0.0}, Case{"FailSlowMotion", false, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WinScreen, ShowsTheRewardTheGameManagerPays) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    const auto& rewards = scene.config->Core().levelRewards;
    ASSERT_FALSE(rewards.empty());
    const int before = scene.data->Money.Value();
    scene.game->OnLevelCompleted.Execute(true);
    // Outlasts both the cover's fade and the 1.8 s the button needs before it takes a click.
    scene.Seconds(2.0);
    auto* win = scene.Shown<WinScreen>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->rewardText.Get()->GetText(), "+" + std::to_string(rewards[0]));
    scene.Tap(win->continueBtn.Get()->GetGameObject());
    // Money is read only before completion and after the tap, so this checks the amount paid, not
    // the moment of payment.
    EXPECT_EQ(scene.data->Money.Value(), before + rewards[0]);
}
