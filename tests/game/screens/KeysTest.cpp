// The keyboard in the shipped game scene: Return presses the main button of the GUI on top,
// the keys 1-4 press the quiz panel's answer buttons; both only as a tap could.

#include "PlayScreensSupport.h"

#include "common/Infos.h"
#include "game/fight/QuestionInfo.h"
#include "game/screens/LobbyScreen.h"
#include "engine/services/ObjectPool.h"
#include "gui/GuiController.h"
#include "gui/MainButtonListener.h"

#include <array>

using namespace PlayScreens;
using Vellum::HyperCasualTemplate::Gui::LobbyScreen;

// Presses Return twice, once under the fading cover and once after it. The count at the end shows
// that the first press was dropped and not kept for later.
TEST(MainButtonKey, ReturnPressesPlayOnTheLobbyOnceTheCoverHasGone) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    int starts = 0;
    auto sub = scene.game->StartGameplay.Subscribe([&] { ++starts; });
    scene.HandOver();
    auto* lobby = scene.Shown<LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(Vellum::Gui::MainButtonListener::TopController(*scene.manager), lobby)
        << "the lobby, not the persistent top panel above it in the stack";
    scene.PressKey(Engine::Key::Return);
    EXPECT_FALSE(lobby->Searching()->screen.Get()->ActiveSelf()) << "the fading cover still takes taps";
    // Long enough for the cover to fade out and stop taking taps.
    scene.Seconds(1.1);
    scene.PressKey(Engine::Key::Return);
    EXPECT_TRUE(lobby->Searching()->screen.Get()->ActiveSelf()) << "the search began";
    // Longer than the search lasts, so the level must have started by now, and only once.
    scene.Seconds(4.5);
    EXPECT_EQ(starts, 1);
}

namespace {

// A dialog that names no main button.
class NoticeDialog : public Vellum::Gui::GuiController {};

} // namespace

// The dialog lies over a lobby whose play button would accept the key. The lobby must stay idle
// until the dialog is closed.
TEST(MainButtonKey, ADialogWithoutAMainButtonOnTopTakesTheKeyAndPassesNothingOn) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    auto* pool = Engine::SpawnPool::Find("GuiPool");
    ASSERT_NE(pool, nullptr);
    // Registered under the class's name, so that Show<NoticeDialog> can get its object from the
    // GUI pool.
    pool->AddTemplate("NoticeDialog", [](Engine::GameObject* parent) {
        auto* object = Engine::CreateUiObject("NoticeDialog", parent);
        object->AddComponent<Engine::CanvasGroup>();
        object->AddComponent<NoticeDialog>();
        return object;
    }, 1);
    int starts = 0;
    auto sub = scene.game->StartGameplay.Subscribe([&] { ++starts; });
    scene.HandOver();
    scene.Seconds(1.1);
    auto* lobby = scene.Shown<LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    auto* dialog = scene.manager->Show<NoticeDialog>(Vellum::Gui::DisplayMode::DialogAddFront);
    ASSERT_NE(dialog, nullptr);
    scene.Frames(2);
    EXPECT_EQ(Vellum::Gui::MainButtonListener::TopController(*scene.manager), dialog);
    scene.PressKey(Engine::Key::Return);
    // A search started by the key would need seconds to reach StartGameplay, so the count is
    // checked only after it would have run out.
    scene.Seconds(4.5);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(lobby->Searching()->screen.Get()->ActiveSelf());
    scene.manager->Close(dialog, false);
    scene.Frames(2);
    EXPECT_EQ(Vellum::Gui::MainButtonListener::TopController(*scene.manager), lobby);
    // The same key works once the dialog is closed, which shows that the dialog alone had held it
    // back.
    scene.PressKey(Engine::Key::Return);
    EXPECT_TRUE(lobby->Searching()->screen.Get()->ActiveSelf());
}

namespace {

// Four answer buttons of a panel drawn over the game, given to the scene's quiz info.
struct AnswerPanel {
    // Index i stands for one answer in both arrays, and for the digit i + 1.
    std::array<Engine::Button*, 4> buttons{};
    std::array<int, 4> clicks{};
    // The click handlers hold this object's address, so it must stay where it was built. Declared
    // after clicks, the bag is destroyed first and no handler outlives the counters.
    Engine::SubscriptionBag bag;
    Vellum::HyperCasualTemplate::Infos::QuestionInfo* quiz = nullptr;

    // Points the scene's own quiz info at new buttons, so the keys reach these. A missing info
    // leaves quiz null for the test to assert on, since a constructor cannot use a fatal
    // assertion.
    explicit AnswerPanel(GameScene& scene) {
        auto* infos = Quillon::Common::Infos::Instance();
        auto list = infos->GetInfosOfType<Vellum::HyperCasualTemplate::Infos::QuestionInfo>();
        EXPECT_FALSE(list.empty()) << "the scene's quiz info is live";
        if (list.empty()) return;
        quiz = list.front();
        auto* canvasObject = Engine::CreateUiObject("AnswerCanvas");
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(5);
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        for (int i = 0; i < 4; ++i) {
            auto* object = Engine::CreateUiObject("Answer" + std::to_string(i + 1), canvasObject);
            auto& rect = Engine::RectTransformOf(*object);
            rect.SetSizeDelta({200, 80});
            // Steps of 100 for a height of 80 keep the buttons apart. An overlap would matter,
            // because a covered button does not answer its key.
            rect.SetAnchoredPosition({0, -150.0f - 100.0f * i});
            object->AddComponent<Engine::Image>();
            buttons[i] = object->AddComponent<Engine::Button>();
            bag.Add(buttons[i]->OnClick().Subscribe([this, i] { ++clicks[i]; }));
        }
        quiz->button1 = buttons[0];
        quiz->button2 = buttons[1];
        quiz->button3 = buttons[2];
        quiz->button4 = buttons[3];
        scene.Frames(1);
    }
};

} // namespace

TEST(AnswerKeys, EachDigitPressesItsAnswerButtonWhileTheFightIsOnScreen) {
    GameScene scene;
    ASSERT_TRUE(scene.Ready());
    scene.HandOver();
    scene.Seconds(1.1);
    AnswerPanel panel(scene);
    ASSERT_NE(panel.quiz, nullptr);
    // In the lobby the game screen is not up: the digits do nothing.
    scene.PressKey(Engine::Key::Alpha1);
    EXPECT_EQ(panel.clicks, (std::array<int, 4>{0, 0, 0, 0}));

    scene.game->StartGameplay.Execute();
    scene.Seconds(0.5); // the lobby's buttons have faded out with it
    const std::array<Engine::Key, 4> keys{Engine::Key::Alpha1, Engine::Key::Alpha2, Engine::Key::Alpha3,
                                          Engine::Key::Alpha4};
    // The expected counts build up: after the second key they are {1, 1, 0, 0}. So each key
    // presses its own button once and leaves the others alone.
    for (int i = 0; i < 4; ++i) {
        scene.PressKey(keys[i]);
        std::array<int, 4> expected{};
        for (int j = 0; j <= i; ++j)
            expected[j] = 1;
        EXPECT_EQ(panel.clicks, expected) << "after key " << i + 1;
    }
    // Not while the button is not interactable, nor while something covers it.
    panel.buttons[1]->SetInteractable(false);
    scene.PressKey(Engine::Key::Alpha2);
    // Still 1 from the loop above: the press on the disabled button added nothing.
    EXPECT_EQ(panel.clicks[1], 1);
    panel.buttons[1]->SetInteractable(true);
    // Created last under the same canvas, the cover is drawn over the buttons. Its anchors span
    // the whole parent with no size offset, so it hides all four.
    auto* cover = Engine::CreateUiObject("Cover", panel.buttons[2]->GetGameObject().Parent());
    Engine::RectTransformOf(*cover).SetAnchorMin({0, 0});
    Engine::RectTransformOf(*cover).SetAnchorMax({1, 1});
    Engine::RectTransformOf(*cover).SetSizeDelta({0, 0});
    // The image is what makes the cover catch taps; an empty object would let the key through to
    // the button.
    cover->AddComponent<Engine::Image>();
    scene.PressKey(Engine::Key::Alpha3);
    EXPECT_EQ(panel.clicks[2], 1);
}
