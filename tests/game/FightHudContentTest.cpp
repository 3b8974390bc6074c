// The shipped fight HUD: the health-bar panel with its bars and labels, the round banner with
// its two animation states, and the round label; none of it takes the pointer from the quiz.

#include "GameTestSupport.h"
#include "LevelFlowTestSupport.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTypes.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/SBarPanel.h"

namespace {

using namespace Vellum::HyperCasualTemplate;

// Loads the real HUD file into the level-flow fixture and publishes its banner, round label and
// bar panel on the game contract. The tests then drive the shipped objects with the same calls and
// systems as a fight.
class FightHudContentTest : public LevelFlowTest::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // The component types have to be known before the HUD file is instantiated.
        Engine::RegisterUiTypes(Engine::TypeRegistry::Global());
        // The shipped HUD, beside the fixtures' level and fighters.
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "assets");
        hud = Engine::Instantiate(Engine::TemplateRef::Load("gui/FightHud.json"));
        // The root is global, so it is put back at once; levels and fighters loaded later must
        // come from the fixtures.
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/game/fixtures");
        ASSERT_NE(hud, nullptr);
        hudBanner = hud->GetComponentInChildren<Systems::Informer>(true);
        // The argument includes inactive objects. The panel and the round label both start
        // inactive and would not be found without it.
        bars = hud->GetComponentInChildren<Infos::BarPanelInfo>(true);
        // The HUD holds many labels, so this one is picked by its object's name. Renaming that
        // object in the HUD file leaves the pointer null and fails the check below.
        for (auto* text : hud->GetComponentsInChildren<Engine::Text>(true))
            if (text->GetGameObject().Name() == "Round") round = text;
        ASSERT_NE(hudBanner, nullptr);
        ASSERT_NE(bars, nullptr);
        ASSERT_NE(round, nullptr);
        // Published only after the null checks, so the contract is not handed a missing part.
        game->Informer.SetValue(hudBanner);
        game->RoundNumber.SetValue(round);
        game->BarPanel.SetValue(bars);
    }

    Engine::GameObject* hud = nullptr;
    Systems::Informer* hudBanner = nullptr;
    Infos::BarPanelInfo* bars = nullptr;
    Engine::Text* round = nullptr;
};

TEST_F(FightHudContentTest, TheBannerShowsEachRoundWithItsTwoStatesAndLeavesTheRoundLabel) {
    Engine::Text* label = hudBanner->textNum.Get();
    ASSERT_NE(label, nullptr);
    auto* animator = label->GetGameObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState(0, "RoundNumber"));
    EXPECT_TRUE(animator->HasState(0, "RoundNumberFinish"));
    auto* group = hudBanner->GetGameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Before its first use the banner is hidden by its group's alpha, whereas the round label is
    // hidden by being inactive.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(round->GetGameObject().ActiveSelf());

    Frames(1);
    // The number goes up before the banner is shown, since the banner prints the current count:
    // the first round reads 1.
    hudBanner->UpRoundNumber();
    hudBanner->ShowInfoRound();
    EXPECT_EQ(label->GetText(), "ROUND 1");
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // Text and alpha change inside the call, but the animator needs a frame to enter the state.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("RoundNumber"));
    Seconds(2.0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("RoundNumberFinish"));
    // Once the closing state has run, the banner fades out and hands over to the small label,
    // which shows the same number in its own spelling.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(round->GetGameObject().ActiveSelf());
    EXPECT_EQ(round->GetText(), "Round 1");
}

TEST_F(FightHudContentTest, TheBarPanelHasEveryBarAndLabelAndIsFilledInWhenShown) {
    EXPECT_FALSE(bars->GetGameObject().ActiveSelf());
    for (auto* bar : {bars->playerBarImage.Get(), bars->enemyBarImage.Get()}) {
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Type(), Engine::ImageType::Filled);
        EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    }
    // Non-null is not enough: two fields pointing at the same label would both pass. Collecting
    // the owning objects in a set shows that all six are different.
    std::set<const Engine::GameObject*> objects;
    for (auto* text : {bars->playerName.Get(), bars->enemyName.Get(), bars->playerDamage.Get(),
                       bars->enemyDamage.Get(), bars->hpNumsPlayer.Get(), bars->hpNumsEnemy.Get()}) {
        ASSERT_NE(text, nullptr);
        objects.insert(&text->GetGameObject());
    }
    EXPECT_EQ(objects.size(), 6u);
    // The damage labels wait for a hit.
    EXPECT_FALSE(bars->playerDamage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bars->enemyDamage->GetGameObject().ActiveSelf());

    // The system is added before the level starts, so it is there when the panel is shown.
    systems->AddComponent<Systems::SBarPanel>();
    Infos::LevelInfo* level = MakeLevel();
    level->playerName = "You";
    level->enemyName = "Rocco";
    // The two sides get different health, so swapped labels would show up.
    level->hpNumsPlayer = 100;
    level->hpNumsEnemy = 125;
    StartLevel();
    bars->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(bars->playerName->GetText(), "You");
    EXPECT_EQ(bars->enemyName->GetText(), "Rocco");
    EXPECT_EQ(bars->hpNumsPlayer->GetText(), "100/100");
    EXPECT_EQ(bars->hpNumsEnemy->GetText(), "125/125");
}

TEST_F(FightHudContentTest, TheHudTakesNoPointerHits) {
    // Everything is made visible first; a hidden graphic could escape the ray for that reason
    // alone and the test would prove nothing.
    hudBanner->GetGameObject().GetComponent<Engine::CanvasGroup>()->SetAlpha(1);
    bars->GetGameObject().SetActive(true);
    round->GetGameObject().SetActive(true);
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Frames(1);
    // Probes every 50 units, x from 10 to 510 and y from 10 to 910, which makes 11 * 19 = 209
    // points. A graphic narrower than the spacing can slip between them.
    for (float y = 10; y < 960; y += 50)
        for (float x = 10; x < 540; x += 50) {
            const Engine::RaycastResult hit = Engine::EventSystem::Raycast({x, y});
            EXPECT_FALSE(hit.HitGraphic) << x << "," << y;
        }
}

} // namespace
