/*
 * Checks when coroutine routines resume, what stops them and what happens to their errors and
 * captured state. Small routines write the frame number on which they resume into a log or a long,
 * and the tests step a HeadlessDriver at 0.1 s a frame and compare those numbers. The routines get
 * raw pointers to locals of the test, so those locals must stay alive while frames are being run.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class Host : public Component {};

// The log and the frame count show both how far the routine got and when. The first line is
// written before any wait, so it tells whether starting a routine runs it at once.
Routine Steps(Log* log) {
    log->push_back("step 0 frame " + std::to_string(Time::FrameCount()));
    co_await Wait::NextFrame{};
    log->push_back("step 1 frame " + std::to_string(Time::FrameCount()));
    co_await Wait::Seconds{0.5};
    log->push_back("step 2 frame " + std::to_string(Time::FrameCount()));
}

Routine WaitGameSeconds(double seconds, long* resumedAt) {
    co_await Wait::Seconds{seconds};
    *resumedAt = Time::FrameCount();
}

Routine WaitRealSeconds(double seconds, long* resumedAt) {
    co_await Wait::RealSeconds{seconds};
    *resumedAt = Time::FrameCount();
}

Routine WaitFlag(const bool* flag, long* resumedAt) {
    // The condition holds the pointer, not the value, so a later change to the caller's flag is
    // seen.
    co_await Wait::Until{[flag] { return *flag; }};
    *resumedAt = Time::FrameCount();
}

// Has no end of its own, so its tick count stands still only once something outside stops it.
Routine Forever(int* ticks) {
    while (true) {
        co_await Wait::NextFrame{};
        ++*ticks;
    }
}
// Sets itself up in Awake, as components that start their own loops do.
class StartsInAwake : public Component {
public:
    explicit StartsInAwake(Log* log, bool switchOff = false) : _log(log), _switchOff(switchOff) {}
    void Awake() override {
        StartRoutine(Steps(_log));
        if (_switchOff) GetGameObject().SetActive(false);
    }

private:
    Log* _log;
    bool _switchOff;
};
} // namespace

class RoutineTest : public ::testing::Test {
protected:
    // Declaration order matters: the driver is built on rt, and host is created while rt exists.
    // Members are destroyed in reverse, so rt goes last.
    Runtime rt;
    HeadlessDriver driver{rt, 0.1};
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceLaterStepsOnLaterFrames) {
    Log log;
    auto handle = host->StartRoutine(Steps(&log));
    EXPECT_EQ(log, (Log{"step 0 frame 0"}));
    driver.RunFrames(10);
    // Step 1 resumes at 0.1 s on frame 1; the 0.5 s wait then ends at 0.6 s, which is frame 6.
    EXPECT_EQ(log, (Log{"step 0 frame 0", "step 1 frame 1", "step 2 frame 6"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    struct Case {
        double timeScale;
        long gameFrame; // frame on which a 1 s game-time wait resumes (0: never within 30 frames)
        long realFrame;
    };
    // At scale 2 a frame adds 0.2 s of game time, so 1 s takes 5 frames. At scale 0 game time
    // stands still and the result keeps its initial 0, while the real-time wait still ends on
    // frame 10.
    for (const Case c : {Case{1, 10, 10}, Case{2, 5, 10}, Case{0, 0, 10}}) {
        Runtime local;
        HeadlessDriver d(local, 0.1);
        auto* h = GameObject::Create("H")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        long game = 0, real = 0;
        h->StartRoutine(WaitGameSeconds(1.0, &game));
        h->StartRoutine(WaitRealSeconds(1.0, &real));
        d.RunFrames(30);
        EXPECT_EQ(game, c.gameFrame) << "time scale " << c.timeScale;
        EXPECT_EQ(real, c.realFrame) << "time scale " << c.timeScale;
    }
}

TEST_F(RoutineTest, ZeroSecondsWaitsOneFrameAndConditionIsCheckedEachFrame) {
    long zero = -1, flagged = -1;
    bool flag = false;
    host->StartRoutine(WaitGameSeconds(0.0, &zero));
    host->StartRoutine(WaitFlag(&flag, &flagged));
    EXPECT_EQ(zero, -1);
    driver.RunFrames(3);
    // A wait of zero seconds does not resume within StartRoutine; it still gives up the rest of
    // that frame.
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(flagged, -1);
    flag = true;
    driver.Frame();
    // Three frames passed with the flag false, so the fourth is the first check that can succeed.
    EXPECT_EQ(flagged, 4);
}

TEST_F(RoutineTest, StopsWhenDisabledOrDestroyedOrStopped) {
    int a = 0, b = 0, c = 0;
    auto* other = GameObject::Create("Other")->AddComponent<Host>();
    auto* third = GameObject::Create("Third")->AddComponent<Host>();
    host->StartRoutine(Forever(&a));
    other->StartRoutine(Forever(&b));
    auto handle = third->StartRoutine(Forever(&c));
    driver.RunFrames(2);
    // Three ways to stop, one for each routine: disabling the component, destroying its object,
    // and stopping through the handle. All three counters must stay at the 2 ticks they had.
    host->SetEnabled(false);
    GameObject::Destroy(&other->GetGameObject());
    handle.Stop();
    driver.RunFrames(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);
    host->SetEnabled(true); // re-enabling does not bring a stopped routine back
    driver.RunFrames(2);
    EXPECT_EQ(a, 2);
}

TEST_F(RoutineTest, RoutineWaitsForAnotherAndStopsItselfMidStep) {
    Log log;
    auto inner = host->StartRoutine(Steps(&log));
    auto outer = [](RoutineHandle other, Log* out) -> Routine {
        co_await other;
        out->push_back("outer after inner at frame " + std::to_string(Time::FrameCount()));
    };
    host->StartRoutine(outer(inner, &log));
    driver.RunFrames(8);
    // The inner routine ends on frame 6 and the one waiting for it goes on in that same frame, not
    // one later.
    EXPECT_EQ(log.back(), "outer after inner at frame 6");

    auto selfStopping = [](Host* h, Log* out) -> Routine {
        co_await Wait::NextFrame{};
        h->SetEnabled(false); // stops this routine; the rest of this step still runs
        out->push_back("rest of step");
        co_await Wait::NextFrame{};
        out->push_back("never");
    };
    host->StartRoutine(selfStopping(host, &log));
    driver.RunFrames(3);
    EXPECT_EQ(log.back(), "rest of step");
}

TEST_F(RoutineTest, ErrorInARoutineIsLogged) {
    std::vector<LogMessage> messages;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { messages.push_back(m); });
    Debug::SetOutputEnabled(false);
    auto failing = []() -> Routine {
        co_await Wait::NextFrame{};
        throw std::runtime_error("routine failed");
    };
    host->StartRoutine(failing());
    driver.RunFrames(2);
    // Output comes back on before the ASSERT, which returns from the test on failure and would
    // otherwise leave it off for later tests.
    Debug::SetOutputEnabled(true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Type, LogType::Exception);
    EXPECT_NE(messages[0].Text.find("routine failed"), std::string::npos);
}

TEST_F(RoutineTest, ConditionHoldingSharedStateIsDestroyedOnce) {
    auto flag = std::make_shared<bool>(false);
    long resumed = -1;
    auto waiter = [](std::shared_ptr<bool> f, long* at) -> Routine {
        co_await Wait::Until{[f] { return *f; }};
        *at = Time::FrameCount();
    };
    host->StartRoutine(waiter(flag, &resumed));
    driver.Frame();
    *flag = true;
    driver.Frame();
    EXPECT_EQ(resumed, 2);
    // Only the test's own pointer is left: the copies in the coroutine parameter and in the
    // condition's capture have been released.
    EXPECT_EQ(flag.use_count(), 1); // every copy the wait made is gone, none freed twice
}

TEST_F(RoutineTest, RoutineStartedInAwakeRunsAndStopsIfAwakeSwitchesTheObjectOff) {
    struct Case {
        bool switchOff;
        Log expected;
    };
    // A routine started in Awake logs its first step at once. If Awake then deactivates the
    // object, that step is all that is ever logged.
    const Case cases[] = {{false, {"step 0 frame 0", "step 1 frame 1", "step 2 frame 6"}},
                          {true, {"step 0 frame 0"}}};
    for (const Case& c : cases) {
        Runtime local;
        HeadlessDriver d(local, 0.1);
        std::vector<LogMessage> warnings;
        auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
            if (m.Type == LogType::Warning) warnings.push_back(m);
        });
        Log log;
        GameObject::Create("Awake")->AddComponent<StartsInAwake>(&log, c.switchOff);
        d.RunFrames(10);
        EXPECT_EQ(log, c.expected) << "switch off " << c.switchOff;
        // The streamed part is evaluated only on failure, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(warnings.empty()) << warnings.front().Text;
    }
}
