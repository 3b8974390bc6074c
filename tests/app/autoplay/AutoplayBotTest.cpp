#include "tests/app/autoplay/AutoplayTestSupport.h"

#include <regex>

namespace AutoplayTest {
namespace {

struct Played {
    int levels = 0, wins = 0, rightAnswers = 0, answers = 0;
};

// Checks the shape of the bot's report and adds it up: one line per level, the summary last.
Played ReadReport(const std::vector<std::string>& lines, int levels) {
    Played p;
    const std::regex level(
        R"(autoplay: level (\d+) (win|fail) rounds (\d+) right (\d+)/(\d+) health (\S+) opponent (\S+) reward (\d+) money (\d+))");
    EXPECT_EQ(static_cast<int>(lines.size()), levels + 1);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, level)) {
            ADD_FAILURE() << "not a level line: " << lines[i];
            continue;
        }
        const bool won = m[2] == "win";
        // The level's number is the one the player was on: one more than the wins before it.
        EXPECT_EQ(std::stoi(m[1]), p.wins + 1) << lines[i];
        EXPECT_EQ(std::stoi(m[3]), 3) << lines[i];
        EXPECT_EQ(std::stoi(m[8]), won ? 100 : 0) << "the reward: " << lines[i];
        ++p.levels;
        p.wins += won ? 1 : 0;
        p.rightAnswers += std::stoi(m[4]);
        p.answers += std::stoi(m[5]);
    }
    return p;
}

Autoplay::AutoplaySettings Settings(int levels, double accuracy, std::uint32_t seed = 11) {
    Autoplay::AutoplaySettings s;
    s.levels = levels;
    s.accuracy = accuracy;
    s.seed = seed;
    return s;
}

TEST(AutoplayBot, PlaysTheAskedLevelsThroughTheScreensAndSumsThemUp) {
    struct Case {
        Autoplay::BotInput input;
        double accuracy;
        int levels;
    };
    const Case cases[] = {
        {Autoplay::BotInput::Pointer, 1.0, 3},
        {Autoplay::BotInput::Pointer, 0.0, 2},
        {Autoplay::BotInput::Keys, 1.0, 2},
        {Autoplay::BotInput::Keys, 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input == Autoplay::BotInput::Keys ? "keys" : "pointer") + " accuracy " +
                     std::to_string(c.accuracy));
        ScriptedGame game;
        if (c.input == Autoplay::BotInput::Keys) game.MapKeys();
        Autoplay::AutoplaySettings s = Settings(c.levels, c.accuracy);
        s.input = c.input;
        game.StartBot(s);
        game.Run();
        ASSERT_TRUE(game.bot->Finished()) << game.bot->WaitingFor();
        EXPECT_EQ(game.bot->ExitCode(), 0);
        const auto lines = game.Lines();
        const Played p = ReadReport(lines, c.levels);
        EXPECT_EQ(p.levels, c.levels);
        EXPECT_EQ(p.wins, c.accuracy == 1.0 ? c.levels : 0);
        EXPECT_EQ(p.answers, 3 * c.levels) << "every question answered";
        EXPECT_EQ(static_cast<int>(game.answers.size()), 3 * c.levels) << "none twice";
        EXPECT_EQ(p.rightAnswers, c.accuracy == 1.0 ? 3 * c.levels : 0);
        EXPECT_EQ(lines.back(),
                  Autoplay::SummaryLine(c.levels, p.wins, c.levels - p.wins, game.data->Money.Value(),
                                        game.data->CurrentLevelNumber.Value()));
        EXPECT_EQ(game.data->CurrentLevelNumber.Value(), p.wins);
    }
}

TEST(AutoplayBot, LevelLineTellsRoundsAnswersHealthAndReward) {
    ScriptedGame game;
    game.StartBot(Settings(1, 1.0));
    game.Run();
    ASSERT_TRUE(game.bot->Finished()) << game.bot->WaitingFor();
    const auto lines = game.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Three right answers: three strikes of 30 on the opponent, none on the player.
    EXPECT_EQ(
        lines[0],
        "autoplay: level 1 win rounds 3 right 3/3 health untouched opponent 10/100 reward 100 money 100");
    EXPECT_EQ(lines[1], "autoplay: 1 levels, 1 won, 0 lost, money 100, level number 1");
}

TEST(AutoplayBot, AnswersRightAtTheAskedRate) {
    ScriptedGame game;
    game.settings.rateUsAfterWin = false;
    game.StartBot(Settings(20, 0.7, 7));
    game.Run();
    ASSERT_TRUE(game.bot->Finished()) << game.bot->WaitingFor();
    const Played p = ReadReport(game.Lines(), 20);
    ASSERT_EQ(p.answers, 60);
    // 60 draws at 0.7: 42 expected, a standard deviation of 3.5.
    EXPECT_GE(p.rightAnswers, 31);
    EXPECT_LE(p.rightAnswers, 53);
    EXPECT_GT(p.wins, 0);
    EXPECT_LT(p.wins, 20);
}

// The same seed replays the same run; another seed draws other answers. The game's own
// generator (from which the script draws each round's right button) is left exactly where the
// game's draws put it, whatever the bot's seed and accuracy: the bot never draws from it.
TEST(AutoplayBot, SeedReplaysTheRunAndTheGamesDrawsStayTheGames) {
    struct Run {
        std::uint32_t seed;
        double accuracy;
    };
    std::vector<std::string> reports;
    std::vector<std::vector<int>> picks;
    std::vector<std::uint32_t> nextGameDraw;
    for (const Run r : {Run{5, 0.5}, Run{5, 0.5}, Run{6, 0.5}, Run{5, 1.0}}) {
        Engine::Random::InitState(99);
        ScriptedGame game;
        game.StartBot(Settings(4, r.accuracy, r.seed));
        game.Run();
        ASSERT_TRUE(game.bot->Finished());
        reports.push_back(game.out.str());
        picks.push_back(game.answers);
        nextGameDraw.push_back(Engine::Random::Shared().NextU32());
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(picks[0], picks[1]);
    EXPECT_NE(picks[0], picks[2]) << "another seed, other answers";
    // Four levels of three rounds: twelve draws of the script, and nothing else.
    Engine::RandomGenerator expected(99);
    for (int i = 0; i < 12; ++i)
        expected.Range(0, 4);
    const std::uint32_t next = expected.NextU32();
    for (std::size_t i = 0; i < nextGameDraw.size(); ++i)
        EXPECT_EQ(nextGameDraw[i], next) << "run " << i;
}

TEST(AutoplayBot, BuysOnlyWhatItCanAffordAndClosesTheRateUsDialog) {
    ScriptedGame game;
    Autoplay::AutoplaySettings s = Settings(4, 1.0);
    s.buyChance = 1.0;
    game.StartBot(s);
    game.Run();
    ASSERT_TRUE(game.bot->Finished()) << game.bot->WaitingFor();
    // 100 after each win; the upgrade (50) can be pressed from the second lobby on, one buy
    // per lobby opening: after levels 1, 2 and 3 (the fourth ends the run).
    EXPECT_EQ(game.upgradesBought, 3);
    EXPECT_EQ(game.data->Money.Value(), 4 * 100 - 3 * 50);
    EXPECT_TRUE(game.rateUsShown);
    EXPECT_FALSE(game.rateUs->GetGameObject().ActiveSelf()) << "closed with the back key";
    EXPECT_EQ(ReadReport(game.Lines(), 4).wins, 4);
}

TEST(AutoplayBot, GivesUpWithExitThreeAfterTwoMinutesWithoutProgress) {
    struct Case {
        const char* what;
        bool disablePlay;
        bool cover;   // something drawn over the play button
        bool ignored; // the play button takes the tap and starts nothing
        std::string waitingFor;
    };
    const Case cases[] = {
        {"play never interactable", true, false, false, "TestLobby's play button to become pressable"},
        {"play covered", false, true, false, "TestLobby's play button to become pressable"},
        // Pressed again every few seconds: the bot's own taps are no progress.
        {"play ignored", false, false, true, "TestLobby to answer the press of its play button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedGame game;
        game.settings.playEverPressable = !c.disablePlay;
        if (c.disablePlay) game.lobby->play->SetInteractable(false);
        if (c.cover) game.Cover();
        game.settings.playIgnored = c.ignored;
        game.StartBot(Settings(1, 0.7));
        game.Run(119);
        EXPECT_FALSE(game.bot->Finished()) << "not before two minutes";
        game.Run(2);
        ASSERT_TRUE(game.bot->Finished());
        EXPECT_EQ(game.bot->ExitCode(), 3);
        const auto lines = game.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "autoplay: no progress for 120 s of game time; waiting for " + c.waitingFor);
        EXPECT_TRUE(game.phase == ScriptedGame::Phase::Lobby) << "no tap got through";
    }
}

TEST(AutoplayBot, LongFightIsProgressAndAStoppedRunStillEndsWithTheSummary) {
    // A fight far longer than two minutes: its rounds keep changing the game, so the bot goes on.
    ScriptedGame game;
    game.settings.rounds = 200;
    game.StartBot(Settings(1, 1.0));
    game.Run(300);
    ASSERT_FALSE(game.bot->Finished()) << game.bot->WaitingFor();
    EXPECT_GT(game.round, 60);
    game.bot->Stop();
    ASSERT_TRUE(game.bot->Finished());
    EXPECT_EQ(game.bot->ExitCode(), 0);
    const auto lines = game.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "autoplay: 0 levels, 0 won, 0 lost, money 0, level number 0");
}

} // namespace
} // namespace AutoplayTest
