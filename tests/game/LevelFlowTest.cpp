// The flow of one level: the opening states on their waits, the decision after each round
// (another round, the final blow, or the result), the closing and its clean-up, and the win
// and lose objects as developer shortcuts.

#include "GameTestSupport.h"
#include "LevelFlowTestSupport.h"
#include "game/DeveloperMode.h"

namespace LevelFlowTest {
namespace {

using GameTest::LogCapture;
constexpr const char* kRoundsEnd = "Question NULL OR Rounds ends";

TEST_F(LevelFlowTest, TheOpeningSetsItsStatesOnTimeAndTheLevelInfoStartsClean) {
    LevelInfo* level = MakeLevel();
    // A level shown again starts with its chairs hidden and no final blow staged.
    level->chair1->SetActive(true);
    level->GetGameObject().SetActive(false);
    level->afterFatallity = true;
    level->GetGameObject().SetActive(true);
    EXPECT_FALSE(level->chair1->ActiveSelf());
    EXPECT_FALSE(level->chair2->ActiveSelf());
    EXPECT_FALSE(level->afterFatallity);

    game->Game_State.SetValue("Finish");
    StartLevel();
    // Registration first empties the state, then the opening runs its first step at once.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0].state, "");
    EXPECT_EQ(states[1].state, "SpawnPlayers");
    EXPECT_EQ(levelState->roundCount, 5);
    Seconds(6.5);
    const std::vector<std::string> opening = {"", "SpawnPlayers", "EnterPlayersOnScene", "ShowBarPanel",
                                              "StartRound"};
    ASSERT_GE(states.size(), opening.size());
    for (std::size_t i = 0; i < opening.size(); ++i)
        EXPECT_EQ(states[i].state, opening[i]) << i;
    EXPECT_NEAR(TimeOf("SpawnPlayers"), 0.0, 1e-9);
    EXPECT_NEAR(TimeOf("EnterPlayersOnScene"), 0.5, Dt + 1e-9);
    EXPECT_NEAR(TimeOf("ShowBarPanel"), 5.0, Dt + 1e-9);
    EXPECT_NEAR(TimeOf("StartRound"), 6.0, Dt + 1e-9);
}

TEST_F(LevelFlowTest, AfterEachRoundTheLevelGoesOnStagesTheFinalBlowOrEnds) {
    const RoundScript both{true, true}, player{true, false}, enemy{false, true}, nobody{false, false};
    struct Case {
        const char* name;
        int questions;
        int playerHp, enemyHp, playerDamage, enemyDamage;
        std::vector<RoundScript> script;
        bool won;
        int rounds;    // quiz rounds played
        bool fatality; // a final blow after them
        int roundsEndLogs;
    };
    const Case cases[] = {
        {"equal health after the last round: the player's final blow wins", 30, 100, 100, 10, 10,
         {both, both, both, both, both}, true, 5, true, 2},
        {"the player behind after the last round: the opponent's final blow", 30, 100, 100, 10, 10,
         {enemy, enemy, player, enemy, nobody}, false, 5, true, 2},
        {"the player ahead after the last round: the player's final blow", 30, 100, 100, 10, 10,
         {player, nobody, nobody, nobody, nobody}, true, 5, true, 2},
        {"the opponent falls in round 2 of 5: no final blow", 30, 100, 100, 60, 10, {player, player}, true, 2, false,
         0},
        {"the player falls in round 3 of 5", 30, 100, 100, 10, 40, {enemy, both, enemy}, false, 3, false, 0},
        {"the opponent falls in the last round: the result at once", 30, 100, 100, 20, 10,
         {player, player, player, player, player}, true, 5, false, 1},
        {"both fall in one round: the tie goes to the player", 30, 10, 10, 10, 10, {both}, true, 1, false, 0},
        {"the questions run out before the rounds: the final blow follows", 3, 100, 100, 10, 10,
         {nobody, nobody, nobody}, true, 3, true, 2},
        {"the last question beats the opponent", 2, 100, 100, 50, 10, {player, player}, true, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LevelInfo* level = MakeLevel(c.playerHp, c.enemyHp);
        rounds->script = c.script;
        rounds->roundsStarted = 0;
        rounds->playerDamage = c.playerDamage;
        rounds->enemyDamage = c.enemyDamage;
        StartLevel(c.questions);
        RunUntilCompleted();
        EXPECT_EQ(results.back(), c.won);
        EXPECT_EQ(resultStates.back(), "Finish");
        EXPECT_EQ(rounds->roundsStarted, c.rounds);
        EXPECT_EQ(Count("StartRound"), c.rounds);
        EXPECT_EQ(Count("StartFight"), c.rounds + (c.fatality ? 1 : 0));
        EXPECT_EQ(log.Count(kRoundsEnd), c.roundsEndLogs);
        EXPECT_EQ(Count("SessionFinishWin"), c.won ? 1 : 0);
        EXPECT_EQ(Count("SessionFinishLos"), c.won ? 0 : 1);
        EXPECT_EQ(level->afterFatallity, c.fatality);
        // The confetti belongs to the win path only; the winner celebrates.
        EXPECT_EQ(level->CanvasConfetti->ActiveSelf(), c.won);
        EXPECT_TRUE(Plays(*(c.won ? level->firstCharacterInfo : level->secondCharacterInfo), "Victory"));
        EXPECT_FALSE(Plays(*(c.won ? level->secondCharacterInfo : level->firstCharacterInfo), "Victory"));
        if (c.fatality) {
            // The loser of the final blow has nothing left.
            EXPECT_EQ((c.won ? level->secondCharacterInfo : level->firstCharacterInfo)->HP, 0);
        }
        Engine::GameObject::DestroyImmediate(&level->GetGameObject());
    }
}

TEST_F(LevelFlowTest, TheFinalBlowAndTheClosingKeepTheirWaits) {
    MakeLevel();
    rounds->script.assign(5, RoundScript{true, true});
    StartLevel();
    RunUntilCompleted();
    const std::vector<std::string> tail = {"RoundComplete", "StartFight",       "RoundComplete",
                                           "SessionFinishWin", "Finish"};
    const auto fromFifth = [&] {
        std::vector<std::string> out;
        int seen = 0;
        for (const auto& s : states)
            if ((seen += s.state == "RoundComplete" ? 1 : 0) >= 5) out.push_back(s.state);
        return out;
    }();
    EXPECT_EQ(fromFifth, tail);
    // The final blow 2 s after the last round; its strike alone: 2 s to "RoundComplete".
    EXPECT_NEAR(TimeOf("StartFight", 5) - TimeOf("RoundComplete", 4), 2.0, Dt + 1e-9);
    EXPECT_NEAR(TimeOf("RoundComplete", 5) - TimeOf("StartFight", 5), 2.0, Dt + 1e-9);
    EXPECT_NEAR(TimeOf("SessionFinishWin"), TimeOf("RoundComplete", 5), 1e-9);
    EXPECT_NEAR(TimeOf("Finish") - TimeOf("SessionFinishWin"), 5.0, Dt + 1e-9);
    // Between rounds the state empties and the next round starts in the same frame.
    EXPECT_NEAR(TimeOf("StartRound", 1), TimeOf("RoundComplete", 0), 1e-9);
}

TEST_F(LevelFlowTest, TheFinishCleansUpAndTheLevelIgnoresLaterStates) {
    LevelInfo* level = MakeLevel();
    rounds->script = {{true, false}};
    rounds->playerDamage = 100;
    StartLevel();
    for (int i = 0; i < 60 * 60 && results.empty(); ++i)
        driver.Frame();
    ASSERT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(hideQuiz, 1);
    EXPECT_EQ(hideBarPanel, 1);
    EXPECT_EQ(restartQuestionInfo, 1);
    EXPECT_EQ(informer->roundNumber, 0);
    // The closing hid the top panel's round label.
    EXPECT_FALSE(roundLabel->GetGameObject().ActiveSelf());

    // The level's handler is gone: nothing answers a stray "RoundComplete".
    level->secondCharacterInfo->HP = 0;
    const std::size_t before = states.size();
    game->Game_State.SetValue("RoundComplete");
    Seconds(6);
    EXPECT_EQ(states.size(), before + 1);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(hideBarPanel, 1);
    // Its clean-up is done: turning the systems off repeats none of it.
    systems->SetActive(false);
    EXPECT_EQ(hideBarPanel, 1);
    EXPECT_EQ(restartQuestionInfo, 1);
}

TEST_F(LevelFlowTest, WinAndLoseObjectsAreDeveloperShortcutsUntilTheFirstRoundCompletes) {
    struct Case {
        const char* name;
        bool developerMode;
        bool clickWin;
        bool afterFirstRound;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"lose during the opening", true, false, false, {false}},
        {"win during the opening", true, true, false, {true}},
        {"lose after the first round", true, false, true, {}},
        {"win after the first round", true, true, true, {}},
        {"lose during the opening, not in developer mode", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vellum::HyperCasualTemplate::DeveloperMode::SetEnabled(c.developerMode);
        LevelInfo* level = MakeLevel();
        rounds->script = {{false, false}, {false, false}};
        rounds->roundsStarted = 0;
        results.clear();
        hideBarPanel = restartQuestionInfo = 0;
        StartLevel();
        if (c.afterFirstRound) {
            for (int i = 0; i < 60 * 60 && Count("RoundComplete") == 0; ++i)
                driver.Frame();
            ASSERT_EQ(Count("RoundComplete"), 1);
        } else {
            Seconds(1);
        }
        const std::string stateAtClick = game->Game_State.Value();
        Engine::PointerEventData click;
        (c.clickWin ? level->winObj : level->loseObj)->OnPointerClick(click);
        EXPECT_EQ(results, c.expected);
        // At once, with none of the closing's clean-up.
        EXPECT_EQ(game->Game_State.Value(), stateAtClick);
        EXPECT_EQ(hideBarPanel, 0);
        EXPECT_EQ(restartQuestionInfo, 0);
        // The game manager turns the systems off for the next level, which must not start
        // with this one's round count, panels and used-up questions.
        const int hidesBefore = hideQuiz;
        systems->SetActive(false);
        EXPECT_EQ(hideQuiz, hidesBefore + 1);
        EXPECT_EQ(hideBarPanel, 1);
        EXPECT_EQ(restartQuestionInfo, 1);
        EXPECT_EQ(informer->roundNumber, 0);
        EXPECT_FALSE(roundLabel->GetGameObject().ActiveSelf());
        Engine::GameObject::DestroyImmediate(&level->GetGameObject());
    }
    Vellum::HyperCasualTemplate::DeveloperMode::SetEnabled(false);
}

TEST_F(LevelFlowTest, ASecondLevelStartsAfresh) {
    for (int levelNumber = 0; levelNumber < 2; ++levelNumber) {
        SCOPED_TRACE(levelNumber);
        LogCapture log;
        LevelInfo* level = MakeLevel();
        rounds->script.assign(5, RoundScript{true, true});
        rounds->roundsStarted = 0;
        StartLevel();
        Frames(1);
        EXPECT_EQ(levelState->roundCount, 5);
        RunUntilCompleted();
        // Each level plays its five rounds and its own final blow.
        EXPECT_EQ(Count("StartRound"), 5);
        EXPECT_EQ(Count("StartFight"), 6);
        EXPECT_EQ(log.Count("roundNumber 1"), 1);
        EXPECT_EQ(log.Count("RESETLEVNUM"), 1);
        EXPECT_EQ(results.back(), true);
        Engine::GameObject::DestroyImmediate(&level->GetGameObject());
    }
}

} // namespace
} // namespace LevelFlowTest
