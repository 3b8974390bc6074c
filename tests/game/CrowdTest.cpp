// The crowd: its idle loop, its cheer after each hit and at the end of a level.

#include "game/fight/Crowd.h"
#include "common/App.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/managers/CGame.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Vellum::HyperCasualTemplate;
using Quillon::Common::App;

namespace {

// "win" starts true so the crowd's own reset shows.
constexpr const char* c_Crowd = R"({
  "name": "Crowd",
  "parameters": [{"name": "win", "type": "bool", "default": true}, {"name": "kik", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "Still",
              "states": [{"name": "Still"}, {"name": "Idle1"}, {"name": "Idle2"}, {"name": "Idle3"}]}]
})";

// Puts a crowd in front of a bare game contract and steps frames by hand. A test writes KikAction
// or Game_State on the contract, runs frames and reads the animator's flags, so no fighters or
// level are needed.
class CrowdTest : public ::testing::Test {
protected:
    void SetUp() override { bag.Add(App::Common().Register(game)); }
    void TearDown() override {
        // The registrations are withdrawn before the container itself is disposed.
        bag.Clear();
        App::Common().Dispose();
    }
    Infos::Spectators* MakeCrowd() {
        auto* object = Engine::GameObject::Create("Crowd");
        // Built inactive so the animator is assigned before the crowd starts. Activating the
        // object is what makes it look at its animator, choose an idle loop and read the cues.
        object->SetActive(false);
        auto* animator = object->AddComponent<Engine::Animator>(controller);
        auto* crowd = object->AddComponent<Infos::Spectators>();
        crowd->anim = animator;
        object->SetActive(true);
        return crowd;
    }
    static std::string State(const Infos::Spectators* crowd) {
        return crowd->anim->GetCurrentAnimatorStateInfo(0).Name;
    }
    static bool Flag(const Infos::Spectators* crowd, const char* name) { return crowd->anim->GetBool(name); }
    // Runs frames until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        // The small margin absorbs rounding in the summed sixtieths, which could otherwise cost
        // one frame too many. The end is counted from a fixed start, so successive calls do not
        // drift, and a moment already past runs no frame.
        while (Engine::Time::GameTime() < from + seconds - 1e-9)
            driver.Frame();
    }

    // Declared first because the driver holds a reference to it, and so destroyed last, after the
    // contract and its registrations.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    // Shared by all crowds of a test. Its default state is "Still", so finding a crowd in an idle
    // loop shows that the crowd itself switched it.
    std::shared_ptr<const Engine::AnimatorController> controller =
        Engine::AnimatorController::FromJson(c_Crowd, "Crowd");
    std::shared_ptr<Managers::CGame> game = std::make_shared<Managers::CGame>();
    Engine::SubscriptionBag bag;
};

} // namespace

TEST_F(CrowdTest, TheCrowdIdlesInOneOfThreeLoopsDrawnEvenly) {
    // A fixed seed makes the counts repeatable. 300 draws over three loops should give 100 each,
    // with a standard deviation of about 8, so the margin of 30 is wide.
    Engine::Random::InitState(7);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 300; ++i) {
        auto* crowd = MakeCrowd();
        EXPECT_FALSE(Flag(crowd, "win"));
        // Read before any frame has run: the loop is drawn during activation.
        ++drawn[State(crowd)];
        // Destroyed at once, so 300 crowds do not pile up in the runtime.
        Engine::GameObject::DestroyImmediate(&crowd->GetGameObject());
    }
    ASSERT_EQ(drawn.size(), 3u) << "only the three idle loops, each at least once";
    for (const char* idle : {"Idle1", "Idle2", "Idle3"})
        EXPECT_NEAR(drawn[idle], 100, 30) << idle;
}

TEST_F(CrowdTest, EachHitRaisesKikForOneSecond) {
    auto* crowd = MakeCrowd();
    driver.Frame();
    ASSERT_FALSE(Flag(crowd, "kik"));
    // The fighters' cue after a hit: "Kik" 0.3 s after it, "Idle" a second later; twice.
    for (int hit = 0; hit < 2; ++hit) {
        SCOPED_TRACE(hit);
        const double start = Engine::Time::GameTime();
        RunUntil(start, 0.3);
        game->KikAction.SetValue("Kik");
        EXPECT_FALSE(Flag(crowd, "kik")) << "seen once per frame, not at once";
        driver.Frame();
        // Taken after the frame that noticed the cue, since the second of cheering runs from there
        // and not from the moment the value was set.
        const double raised = Engine::Time::GameTime();
        EXPECT_TRUE(Flag(crowd, "kik"));
        RunUntil(start, 1.3);
        // Lowering the cue does not end the cheer. The cue was noticed about 0.317 s after the
        // hit, so the flag is due to fall near 1.317 s, just after this "Idle" at 1.3 s.
        game->KikAction.SetValue("Idle");
        // Already reached at 1.3 s, so this runs no frame and the flag is read as it stood. The
        // next call runs two frames, to about 1.333 s, which passes the end of the second.
        RunUntil(raised, 1.0 - 1.0 / 60);
        EXPECT_TRUE(Flag(crowd, "kik")) << "still cheering a frame before the second is over";
        RunUntil(raised, 1.0 + 1.0 / 60);
        EXPECT_FALSE(Flag(crowd, "kik"));
        EXPECT_FALSE(Flag(crowd, "win"));
        // Leaves the flag down for a while before the second hit, which must raise it afresh.
        RunUntil(start, 2.0);
    }
}

TEST_F(CrowdTest, ACueAlreadyRaisedWhenTheCrowdAppearsIsCheeredAtOnce) {
    game->KikAction.SetValue("Kik");
    auto* crowd = MakeCrowd();
    // No frame has run since the crowd was made, so activation itself must have read the current
    // cue.
    EXPECT_TRUE(Flag(crowd, "kik"));
}

TEST_F(CrowdTest, TheEndOfALevelWonOrLostRaisesWinAndKik) {
    struct Case {
        const char* state;
        bool cheers;
    };
    const Case cases[] = {
        {"SessionFinishWin", true}, {"SessionFinishLos", true}, {"StartFight", false},
        {"RoundComplete", false},   {"Finish", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Clears the end state left by the previous case; a new crowd could otherwise react to
        // that instead of the state under test.
        game->Game_State.SetValue("StartRound");
        auto* crowd = MakeCrowd();
        // Lets the crowd see a state that calls for no cheer first, so the next value reaches it
        // as a change.
        driver.Frame();
        game->Game_State.SetValue(c.state);
        driver.Frame();
        EXPECT_EQ(Flag(crowd, "win"), c.cheers);
        EXPECT_EQ(Flag(crowd, "kik"), c.cheers);
        Engine::GameObject::DestroyImmediate(&crowd->GetGameObject());
    }
}

TEST_F(CrowdTest, AHiddenCrowdStopsWatching) {
    auto* crowd = MakeCrowd();
    driver.Frame();
    // Keeps the animator's parameters through the deactivation. The flags read at the end are then
    // the ones the crowd left, not the result of a reset.
    crowd->anim->SetKeepStateOnDisable(true);
    crowd->GetGameObject().SetActive(false);
    game->KikAction.SetValue("Kik");
    game->Game_State.SetValue("SessionFinishWin");
    driver.Frame();
    EXPECT_FALSE(Flag(crowd, "kik"));
    EXPECT_FALSE(Flag(crowd, "win"));
}

TEST_F(CrowdTest, ACrowdWhoseAnimatorLacksWhatItDrivesIsReportedAndLeftStill) {
    // No "kik" parameter, or no animator at all: an authoring fault, not a crash.
    const char* lacking = R"({"name": "Half", "parameters": [{"name": "win", "type": "bool"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle1"}, {"name": "Idle2"}, {"name": "Idle3"}]}]})";
    const auto half = Engine::AnimatorController::FromJson(lacking, "Half");
    for (const bool withAnimator : {true, false}) {
        SCOPED_TRACE(withAnimator ? "animator without kik" : "no animator");
        std::vector<std::string> errors;
        // Collects only messages carrying the crowd's own tag, so unrelated log lines cannot upset
        // the count. The subscription ends with each pass of the loop.
        auto listen = Engine::Debug::MessageReceived().Subscribe([&](const Engine::LogMessage& m) {
            if (m.Text.find("[Spectators]") != std::string::npos) errors.push_back(m.Text);
        });
        // Switched on only while the crowd is watched, and off again below, as the setting is
        // shared by the whole process.
        Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
        auto* object = Engine::GameObject::Create("Crowd");
        object->SetActive(false);
        auto* crowd = object->AddComponent<Infos::Spectators>();
        if (withAnimator) crowd->anim = object->AddComponent<Engine::Animator>(half);
        object->SetActive(true);
        game->KikAction.SetValue("Kik");
        game->Game_State.SetValue("SessionFinishWin");
        // 90 frames are 1.5 s, longer than a cheer lasts, so both raising and lowering the flag
        // come due.
        for (int i = 0; i < 90; ++i)
            driver.Frame();
        Vellum::Utils::VellumLog::SetDevelopmentOutput(false);
        EXPECT_EQ(errors.size(), 1u) << "reported once, not on every cue";
        // This controller does have "win", yet it stays false: one missing parameter keeps the
        // crowd from driving the others too.
        if (withAnimator) EXPECT_FALSE(crowd->anim->GetBool("win"));
        // Both cues are cleared because the next pass makes a new crowd, and a cue still standing
        // is acted on at activation.
        game->KikAction.SetValue("");
        game->Game_State.SetValue("");
        Engine::GameObject::DestroyImmediate(object);
    }
}
