// The lobby and the opponent search in the shipped game scene: the search's length, the play
// button's one click per opening, the overlay and its counter, the lobby opened again.

#include "PlayScreensSupport.h"

#include "game/screens/GameScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/ResultScreens.h"
#include "game/screens/TopPanel.h"

#include <cmath>
#include <set>

using namespace PlayScreens;
using Vellum::HyperCasualTemplate::Gui::LobbyScreen;
using Vellum::HyperCasualTemplate::Gui::WinScreen;

namespace {

struct Search {
    int starts = 0;
    double startedAt = -1;
    Engine::Subscription sub;
    explicit Search(GameScene& scene) {
        sub = scene.game->StartGameplay.Subscribe([this, &scene] {
            if (++starts == 1) startedAt = scene.rt.GetClock().time;
        });
    }
};

Engine::GameObject& Overlay(LobbyScreen& lobby) {
    return *lobby.Searching()->screen.Get();
}
Engine::GameObject& Invite(LobbyScreen& lobby) {
    return *lobby.Searching()->enemySearching.Get();
}

} // namespace

TEST(LobbySearch, StartsTheFightThreeOrFourWholeSecondsAfterPlayForEverySeed) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        GameScene scene(seed);
        ASSERT_TRUE(scene.Ready());
        scene.HandOver();
        scene.Seconds(1.1); // the cover fades out; until then it takes the taps
        auto* lobby = scene.Shown<LobbyScreen>();
        ASSERT_NE(lobby, nullptr);
        Search search(scene);
        scene.Tap(lobby->playBtn.Get()->GetGameObject());
        const double clicked = scene.rt.GetClock().time;
        scene.Seconds(5.5);
        ASSERT_EQ(search.starts, 1) << "seed " << seed;
        const double waited = search.startedAt - clicked;
        const int whole = static_cast<int>(std::lround(waited));
        EXPECT_TRUE(whole == 3 || whole == 4) << "seed " << seed << ": " << waited << " s";
        // Frame-exact: the routine resumes on the first frame at or after the wait.
        EXPECT_NEAR(waited, whole, 1.5 / 60) << "seed " << seed;
        seen.insert(whole);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4})) << "both lengths come up";
}

TEST(LobbySearch, PlayTakesOneClickPerOpeningAndTheOverlayCountsWhileItShows) {
    GameScene scene(7);
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    auto* lobby = scene.Shown<LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(Invite(*lobby).ActiveInHierarchy());
    EXPECT_FALSE(Overlay(*lobby).ActiveSelf());

    Search search(scene);
    scene.Tap(lobby->playBtn.Get()->GetGameObject());
    EXPECT_TRUE(Overlay(*lobby).ActiveInHierarchy()) << "the overlay shows while the search waits";
    EXPECT_FALSE(Invite(*lobby).ActiveSelf());
    auto* timer = Overlay(*lobby).GetComponent<Vellum::HyperCasualTemplate::Gui::SearchingScreenTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->timerText.Get()->GetText(), "00:00");
    scene.Seconds(1.0);
    scene.Tap(lobby->playBtn.Get()->GetGameObject()); // further clicks start nothing
    scene.Seconds(1.0);
    EXPECT_EQ(timer->timerText.Get()->GetText(), "00:02");
    scene.Tap(lobby->playBtn.Get()->GetGameObject());
    scene.Seconds(4.0);
    EXPECT_EQ(search.starts, 1);
    // The fight started behind the overlay: the top panel is hidden, the game screen is up and
    // the lobby is gone.
    auto* panel = scene.Shown<Vellum::HyperCasualTemplate::Gui::TopPanel>();
    ASSERT_NE(panel, nullptr);
    auto* group = panel->GetGameObject().GetComponent<Engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_NE(scene.Shown<Vellum::HyperCasualTemplate::Gui::GameScreen>(), nullptr);
    EXPECT_EQ(scene.Shown<LobbyScreen>(), nullptr);
}

TEST(LobbySearch, TheLobbyOpenedAfterALevelInvitesAgainWithTheOverlayHiddenAndPlayArmed) {
    GameScene scene(3);
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto* lobby = scene.Shown<LobbyScreen>();
        ASSERT_NE(lobby, nullptr);
        EXPECT_TRUE(Invite(*lobby).ActiveInHierarchy());
        EXPECT_FALSE(Overlay(*lobby).ActiveSelf());
        Search search(scene);
        scene.Tap(lobby->playBtn.Get()->GetGameObject());
        scene.Seconds(4.2);
        ASSERT_EQ(search.starts, 1) << "play is armed again";
        // The lobby went while the overlay was still up (its last second never came).
        EXPECT_TRUE(Overlay(*lobby).ActiveSelf());
        scene.game->OnLevelCompleted.Execute(true);
        scene.Seconds(2.0);
        auto* win = scene.Shown<WinScreen>();
        ASSERT_NE(win, nullptr);
        scene.Tap(win->continueBtn.Get()->GetGameObject());
        scene.Seconds(2.5); // fade in, the next level, fade out, the lobby
    }
    EXPECT_EQ(scene.data->CurrentLevelNumber.Value(), 2);
}

TEST(LobbySearch, EachPooledLobbyShowsItsOwnOverlay) {
    GameScene scene(5);
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    auto* first = scene.Shown<LobbyScreen>();
    ASSERT_NE(first, nullptr);
    // A lobby shown while the first is still closing is a second copy from the pool, and the
    // one the shared overlay instance now points into.
    auto* second = scene.manager->Show<LobbyScreen>(Vellum::Gui::DisplayMode::Screen);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_EQ(Vellum::HyperCasualTemplate::Gui::SearchingScreen::Instance(), second->Searching());
    scene.Seconds(0.5);
    // The first copy comes back out of the pool and is the lobby on screen.
    auto* again = scene.manager->Show<LobbyScreen>(Vellum::Gui::DisplayMode::Screen);
    ASSERT_EQ(again, first);
    scene.Seconds(0.5);
    scene.Tap(first->playBtn.Get()->GetGameObject());
    EXPECT_TRUE(Overlay(*first).ActiveInHierarchy()) << "the overlay over the lobby on screen";
    EXPECT_FALSE(Invite(*first).ActiveSelf());
}
