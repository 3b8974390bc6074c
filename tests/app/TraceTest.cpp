// The --trace observer: the lines it prints for each contract event, and what it leaves out.

#include "app/Trace.h"

#include "tests/game/GameTestSupport.h"

#include "game/managers/CFightLog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace GameTest;
using Quillon::Common::App;

namespace {

// Splits the printed text at its newlines, which getline drops. Empty output gives an empty
// vector, and a blank line in the middle stays as an empty string.
std::vector<std::string> Lines(const std::ostringstream& out) {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Trace, PrintsEveryEventAfterItSubscribesWithTheUnscaledTime) {
    Engine::Runtime rt;
    Engine::SubscriptionBag bag;
    auto game = std::make_shared<CGame>();
    auto data = std::make_shared<CData>();
    auto fight = std::make_shared<CFightLog>();
    Modules modules;
    // What the contracts hold before the trace starts is no event.
    game->Game_State.SetValue("Intro");
    data->Money.SetValue(50);
    data->CurrentLevelNumber.SetValue(2);
    bag.Add(App::Common().Register(game));
    std::ostringstream out;
    // The trace's clock reads this variable by reference, so assigning to it moves the time that
    // the later lines carry.
    double now = 0;
    {
        QuizBrawl::Trace trace(out, [&now] { return now; });
        // Contracts registered later are picked up when they come.
        bag.Add(App::Common().Register(data));
        modules.RegisterGui();
        bag.Add(App::Common().Register(fight));
        // Both contracts registered inside the block already hold values or arrive late, yet
        // neither the money of 50 nor the level number 2 may show up as a line.
        EXPECT_EQ(out.str(), "");

        now = 1.25;
        game->Game_State.SetValue("SpawnPlayers");
        game->Game_State.SetValue("");
        game->StartGameplay.Execute();
        // The extra 0.0004 shows that the time is cut to three decimals: the lines read 61.000.
        now = 61.0004;
        // The first field picks player or enemy, the second is the answer's number and the third
        // tells right from wrong, so this prints "answer player 3 right".
        fight->Answered.Execute({true, 3, true});
        fight->Answered.Execute({false, 1, false});
        fight->Hit.Execute({"Enemy", 25, 75, 100});
        game->OnLevelCompleted.Execute(true);
        game->OnLevelCompleted.Execute(false);
        data->Money.SetValue(150);
        data->Money.SetValue(150); // no change
        auto* object = Engine::GameObject::Create("Screen");
        object->SetActive(false);
        auto* screen = object->AddComponent<StandInScreen>();
        screen->Setup(Vellum::Gui::DisplayMode::DialogHideScreen);
        // The flag tells showing from closing. Only the show line carries the display mode.
        modules.guiManager.OnGuiStackChanged().Execute({screen, true});
        modules.guiManager.OnGuiStackChanged().Execute({screen, false});
        Engine::GameObject::DestroyImmediate(object);
    }
    // Gone with the trace: nothing more is printed.
    game->Game_State.SetValue("Finish");
    // Compares the whole list, so an extra line fails as surely as a lost one: the second money
    // value of 150 and the later "Finish" must leave no trace.
    EXPECT_EQ(Lines(out), (std::vector<std::string>{
                              "1.250 state SpawnPlayers",
                              "1.250 state \"\"",
                              "1.250 level 2 start",
                              "61.000 answer player 3 right",
                              "61.000 answer enemy 1 wrong",
                              "61.000 hit Enemy 25 75/100",
                              "61.000 level 2 win",
                              "61.000 level 2 fail",
                              "61.000 money 150",
                              "61.000 gui show StandInScreen DialogHideScreen",
                              "61.000 gui close StandInScreen",
                          }));
    // The registrations go before the shared containers are disposed, so that this test's
    // contracts do not stay behind in them.
    bag.Clear();
    App::Common().Dispose();
    Quillon::Common::Modules::All().Dispose();
}
