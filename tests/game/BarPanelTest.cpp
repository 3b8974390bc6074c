// The health-bar panel's names and full-health labels, written when the panel is shown, and
// the game-status mirror.

#include "LevelFlowTestSupport.h"
#include "engine/ui/Image.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/GameStatus.h"
#include "game/fight/SBarPanel.h"

namespace LevelFlowTest {
namespace {

// Drives the health-bar panel through the real systems and reads back what its texts and bars
// hold. The fixture adds the panel and status systems, builds an inactive panel whose images and
// texts are wired by hand, and publishes it through the game's BarPanel value. A test makes a
// level first, then shows the panel and runs a frame, because the labels are checked after that
// frame. The status test leaves the panel hidden and changes the game state instead.
class BarPanelTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        systems->AddComponent<Systems::SBarPanel>();
        status = systems->AddComponent<Systems::GameStatus>();
        auto* object = Engine::GameObject::Create("BarPanel");
        // Switched off before the component is added and its references are filled, so that Show
        // later makes a real change from inactive to active.
        object->SetActive(false);
        panel = object->AddComponent<Infos::BarPanelInfo>();
        auto child = [&](const char* name) { return Engine::GameObject::Create(name, object); };
        panel->playerBarImage = child("PlayerBar")->AddComponent<Engine::Image>();
        panel->enemyBarImage = child("EnemyBar")->AddComponent<Engine::Image>();
        panel->playerName = child("PlayerName")->AddComponent<Engine::Text>();
        panel->enemyName = child("EnemyName")->AddComponent<Engine::Text>();
        panel->playerDamage = child("PlayerDamage")->AddComponent<Engine::Text>();
        panel->enemyDamage = child("EnemyDamage")->AddComponent<Engine::Text>();
        panel->hpNumsPlayer = child("PlayerHp")->AddComponent<Engine::Text>();
        panel->hpNumsEnemy = child("EnemyHp")->AddComponent<Engine::Text>();
        game->BarPanel.SetValue(panel);
    }

    LevelInfo* Level(const char* enemyName, int playerHp, int enemyHp) {
        LevelInfo* level = MakeLevel(playerHp, enemyHp);
        level->playerName = "You";
        level->enemyName = enemyName;
        // The label maxima repeat the health given to MakeLevel, so a level with 100 health is
        // expected to read "100/100" when full.
        level->hpNumsPlayer = playerHp;
        level->hpNumsEnemy = enemyHp;
        return level;
    }

    // What the game manager does on "ShowBarPanel" and "Finish".
    void Show() { panel->GetGameObject().SetActive(true); }
    // Refills both bars but leaves the texts alone, so a stale label survives until the next
    // showing has to overwrite it.
    void Hide() {
        panel->playerBarImage->SetFillAmount(1);
        panel->enemyBarImage->SetFillAmount(1);
        panel->GetGameObject().SetActive(false);
    }

    Infos::BarPanelInfo* panel = nullptr;
    Systems::GameStatus* status = nullptr;
};

TEST_F(BarPanelTest, EachLevelShowsItsNamesAndFullHealthWhenThePanelIsShown) {
    struct Case {
        const char* enemy;
        int playerHp, enemyHp;
        const char *playerLabel, *enemyLabel;
    };
    const Case cases[] = {{"Rocco", 100, 120, "100/100", "120/120"}, {"Mako", 110, 125, "110/110", "125/125"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        LevelInfo* level = Level(c.enemy, c.playerHp, c.enemyHp);
        StartLevel();
        Frames(1);
        Show();
        Frames(1);
        EXPECT_EQ(panel->playerName->GetText(), "You");
        EXPECT_EQ(panel->enemyName->GetText(), c.enemy);
        EXPECT_EQ(panel->hpNumsPlayer->GetText(), c.playerLabel);
        EXPECT_EQ(panel->hpNumsEnemy->GetText(), c.enemyLabel);
        // The level ends with an empty bar and a label at zero; the next one starts full.
        panel->playerBarImage->SetFillAmount(0);
        // The second case would still read "0/100" instead of "110/110" if showing the panel did
        // not write the label again.
        panel->hpNumsPlayer->SetText("0/" + std::to_string(c.playerHp));
        Hide();
        // The systems go off before their level is destroyed, so no frame runs them against a
        // level that is gone.
        systems->SetActive(false);
        Engine::GameObject::DestroyImmediate(&level->GetGameObject());
    }
}

TEST_F(BarPanelTest, AResetEmptiesOneBarAndShowsZeroOverFullHealth) {
    Level("Rocco", 100, 120);
    Show();
    Frames(1);
    // No frame runs between the reset and the checks, so the call itself has to write both the
    // fill and the label.
    panel->ResetBarPlayer();
    EXPECT_FLOAT_EQ(panel->playerBarImage->FillAmount(), 0.0f);
    EXPECT_EQ(panel->hpNumsPlayer->GetText(), "0/100");
    EXPECT_FLOAT_EQ(panel->enemyBarImage->FillAmount(), 1.0f);
    panel->ResetBarEnemy();
    EXPECT_FLOAT_EQ(panel->enemyBarImage->FillAmount(), 0.0f);
    EXPECT_EQ(panel->hpNumsEnemy->GetText(), "0/120");
}

TEST_F(BarPanelTest, TheGameStatusFollowsTheGameStateFrameByFrame) {
    StartLevel();
    Frames(1);
    for (const char* state : {"StartRound", "StartFight", ""}) {
        SCOPED_TRACE(state);
        game->Game_State.SetValue(state);
        // The mirror gets one frame to pick up each state before it is compared.
        Frames(1);
        EXPECT_EQ(status->gameStatus, state);
    }
    // Off with the systems, it keeps the last state it saw.
    systems->SetActive(false);
    game->Game_State.SetValue("Finish");
    Frames(2);
    EXPECT_EQ(status->gameStatus, "");
}

} // namespace
} // namespace LevelFlowTest
