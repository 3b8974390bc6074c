// The top panel's money and level texts, and the game screen's tutorial finger, in the shipped
// game scene.

#include "PlayScreensSupport.h"

#include "engine/display/Camera.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TopPanel.h"
#include "gui/Canvases.h"

using namespace PlayScreens;
using Vellum::HyperCasualTemplate::Gui::GameScreen;
using Vellum::HyperCasualTemplate::Gui::TopPanel;

// Checks what the top panel and the game screen show as the game's state changes, with a fresh
// GameScene for each test. The panel tests write the money, the level number or the language and
// read the texts back. The finger tests start a fight through TutorialLevel, which prepares the
// current level before StartGameplay, and then tap the input surface. Those tests first wait out
// the cover that HandOver leaves fading, because it would take the taps.
TEST(TopPanel, ShowsTheMoneyAtOnceAndEveryChangeAndTheLevelCountedFromOne) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    // Both values are set before the hand-over opens the panel, so it has to read them on opening
    // and cannot rely on a later change.
    scene.data->Money.SetValue(1234);
    scene.data->CurrentLevelNumber.SetValue(4);
    scene.HandOver();
    auto* panel = scene.Shown<TopPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->moneyText.Get()->GetText(), "1234") << "the current value when it opens";
    EXPECT_EQ(panel->levelText.Get()->GetText(), "LEVEL 5");
    // Changes while it is on screen (a reward, a purchase) show in the same frame.
    for (int money : {1334, 0, 99999}) {
        // No frame runs between the change and the check, so the text must be updated within
        // SetValue itself.
        scene.data->Money.SetValue(money);
        EXPECT_EQ(panel->moneyText.Get()->GetText(), std::to_string(money));
    }
    scene.data->CurrentLevelNumber.SetValue(9);
    EXPECT_EQ(panel->levelText.Get()->GetText(), "LEVEL 10");
}

TEST(TopPanel, TheLevelWordComesFromTheTextsOfTheLanguage) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    // GameScene's constructor selects English, so the switch comes after it, yet before the panel
    // opens and builds its text.
    Engine::LocalizationService::Main().SetCurrentLanguage("es");
    scene.HandOver();
    auto* panel = scene.Shown<TopPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->levelText.Get()->GetText(), "NIVEL 1");
}

namespace {

// Starts the level's fight, asking for the tutorial over a marker in front of the camera.
struct TutorialLevel {
    Engine::GameObject* marker = nullptr;
    explicit TutorialLevel(GameScene& scene, bool tutorial) {
        auto* level = scene.game->CurrentLevel.Value().Get();
        // A constructor cannot use the fatal ASSERT macros, so a missing level is reported here
        // and the return leaves marker null.
        EXPECT_NE(level, nullptr);
        if (!level) return;
        // The flag and the marker must be in place before StartGameplay, since the fight's screen
        // depends on them when it opens.
        level->showTutorial = tutorial;
        // Parented to the level's object, so the marker goes when the level is destroyed.
        marker = Engine::GameObject::Create("TutorMarker", &level->GetGameObject());
        marker->GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
        level->tutorFingerPos = marker;
        scene.game->StartGameplay.Execute();
        scene.Frames(2);
    }
};

} // namespace

TEST(GameScreen, TheFingerSitsOverTheMarkerAndGoesOnTheTapThatReachesTheCount) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    // The taps below are written for a count of three; another shipped value should stop the test
    // here.
    ASSERT_EQ(scene.config->Core().tutorialTapCount, 3) << "the shipped count";
    TutorialLevel level(scene, true);
    auto* screen = scene.Shown<GameScreen>();
    ASSERT_NE(screen, nullptr);
    auto* finger = screen->tutorialFingerGO.Get();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->ActiveInHierarchy());

    // Over the marker: its viewport point on the static canvas, measured from the centre.
    const glm::vec3 viewport = Engine::Camera::Main()->WorldToViewportPoint(level.marker->GetTransform().Position());
    const glm::vec2 size = Vellum::Gui::Canvases::StaticCanvas::Instance()->CanvasRectTransform()->Size();
    const glm::vec2 at = Engine::RectTransformOf(*finger).AnchoredPosition();
    // Viewport coordinates run from 0 to 1 and the anchored position starts at the centre: on a
    // canvas 800 wide, 0.75 gives 600 - 400 = 200, and 0.5 gives 0.
    EXPECT_NEAR(at.x, viewport.x * size.x - size.x / 2, 0.01f);
    EXPECT_NEAR(at.y, viewport.y * size.y - size.y / 2, 0.01f);
    scene.Seconds(0.3);
    auto* image = finger->GetComponent<Engine::Image>();
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f) << "faded in";

    // Real taps on the input surface, away from any button.
    const glm::vec2 tapPoint{270, 700};
    scene.TapAt(tapPoint);
    scene.TapAt(tapPoint);
    EXPECT_EQ(screen->TapCount(), 2);
    // Longer than the whole fade-out checked below, so a fade wrongly started by the second tap
    // would be over by now and show.
    scene.Seconds(0.5);
    EXPECT_TRUE(finger->ActiveSelf()) << "it stays after the second tap";
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    const float pulsing = finger->GetTransform().LocalScale().x;
    // A scale above 1 shows that the pulse is still running after two taps.
    EXPECT_GT(pulsing, 1.0f);
    scene.TapAt(tapPoint);
    scene.Seconds(0.1);
    EXPECT_LT(image->GetColor().a, 1.0f) << "the third tap starts the fade";
    // Part-way through the fade the finger is already translucent but still active; it is switched
    // off only once the fade ends.
    EXPECT_TRUE(finger->ActiveSelf());
    scene.Seconds(0.25);
    EXPECT_FALSE(finger->ActiveSelf());
    scene.TapAt(tapPoint);
    scene.Seconds(0.3);
    EXPECT_FALSE(finger->ActiveSelf()) << "later taps only hide it again";
}

TEST(GameScreen, OnALevelWithoutTheTutorialTapsChangeNothing) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    TutorialLevel level(scene, false);
    auto* screen = scene.Shown<GameScreen>();
    ASSERT_NE(screen, nullptr);
    auto* finger = screen->tutorialFingerGO.Get();
    ASSERT_NE(finger, nullptr);
    int taps = 0;
    // Counts taps independently of the screen. Without it, a TapCount of 0 could just mean that
    // the taps never arrived.
    auto sub = scene.input->OnTap.Subscribe([&] { ++taps; });
    // Four taps, one more than the shipped count of three, so reaching the count is covered too.
    for (int i = 0; i < 4; ++i)
        scene.TapAt({270, 700});
    EXPECT_EQ(taps, 4) << "the taps reach the input surface";
    EXPECT_EQ(screen->TapCount(), 0);
    EXPECT_FALSE(finger->ActiveSelf());
}

TEST(GameScreen, AFingerLeftShowingByAnEarlierFightIsGoneOnTheNextLevelWithoutTheTutorial) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    {
        TutorialLevel level(scene, true);
        auto* screen = scene.Shown<GameScreen>();
        ASSERT_NE(screen, nullptr);
        // The finger must really be showing here, or the final check would pass without proving
        // anything.
        ASSERT_TRUE(screen->tutorialFingerGO.Get()->ActiveSelf());
    }
    // Won without a tap; the next level (no tutorial) opens the pooled game screen again.
    scene.game->OnLevelCompleted.Execute(true);
    scene.Seconds(2.0);
    // Raised directly instead of through the continue button, as only the change of level matters
    // here.
    scene.game->LoadNextLevel.Execute();
    // Gives the next level time to come up, because TutorialLevel reads CurrentLevel at once and
    // has to prepare the new level, not the finished one.
    scene.Seconds(2.5);
    TutorialLevel next(scene, false);
    auto* screen = scene.Shown<GameScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->tutorialFingerGO.Get()->ActiveSelf());
}
