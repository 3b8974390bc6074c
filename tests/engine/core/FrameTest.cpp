#include "Recorder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
Routine LogEveryFrame(Log* log) {
    while (true) {
        co_await Wait::NextFrame{};
        log->push_back("routine");
    }
}
Routine LogEndOfFrame(Log* log) {
    co_await Wait::EndOfFrame{};
    log->push_back("end of frame");
}
} // namespace

TEST(Frame, RunsItsStepsInOrder) {
    // Declared before the runtime so that it outlives the component and routines that write to it.
    Log log;
    Runtime rt;
    auto* go = GameObject::Create("A");
    auto* rec = go->AddComponent<Recorder>(&log, "a");
    SubscriptionBag hooks;
    hooks.Add(rt.AddFrameHook(FrameHook::Physics, [&] { log.push_back("physics"); }));
    hooks.Add(rt.AddFrameHook(FrameHook::Input, [&] { log.push_back("input"); }));
    hooks.Add(rt.AddFrameHook(FrameHook::Animation, [&] { log.push_back("animation"); }));
    hooks.Add(rt.AddFrameHook(FrameHook::Render, [&] { log.push_back("render"); }));
    rec->StartRoutine(LogEveryFrame(&log));
    rt.Step(0.03); // one fixed step
    log.clear();
    rec->StartRoutine(LogEndOfFrame(&log));
    // The first step left 0.01 s over. With 0.02 s more that makes 0.03 s, enough for exactly one
    // fixed step of 0.02 s.
    rt.Step(0.02);
    EXPECT_EQ(log, (Log{"a:FixedUpdate", "physics", "input", "a:Update", "routine", "animation",
                        "a:LateUpdate", "render", "end of frame"}));
}

TEST(Frame, FixedStepsFollowGameTime) {
    struct Case {
        double timeScale;
        int expectedSteps; // over one second of frames at 60 per second
    };
    // Sixty frames are one second, so scale 2 gives 2 s of game time and 2 / 0.02 = 100 steps. The
    // check allows one step either way, as rounding can move the last one across the end.
    for (const Case c : {Case{1, 50}, Case{2, 100}, Case{0, 0}, Case{0.5, 25}}) {
        Runtime rt;
        HeadlessDriver driver(rt, 1.0 / 60.0);
        Time::SetTimeScale(c.timeScale);
        int steps = 0;
        auto sub = Rx::EveryFixedUpdate().Subscribe([&](long) {
            ++steps;
            // Inside a fixed update the delta is the fixed step, not the frame's 1/60 s.
            EXPECT_DOUBLE_EQ(Time::DeltaTime(), 0.02);
        });
        driver.RunFrames(60);
        EXPECT_NEAR(steps, c.expectedSteps, 1) << "time scale " << c.timeScale;
        EXPECT_NEAR(Time::GameTime(), c.timeScale, 1e-6);
        EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-9);
        EXPECT_EQ(Time::FrameCount(), 60);
    }
}

TEST(Frame, ClocksAndSmoothedDelta) {
    Runtime rt;
    rt.Step(0.1);
    EXPECT_DOUBLE_EQ(Time::SmoothDeltaTime(), 0.1);
    rt.Step(0.2);
    // The first frame's length is taken as it is; then 0.1 + (0.2 - 0.1) / 5 = 0.12.
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.12, 1e-12); // moves a fifth of the way each frame
    rt.Step(2.0);                                      // a stall counts as a third of a second of game time
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.0, 1e-12);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.3, 1e-12);
    // The second argument sets the real-time clock outright; adding up the steps would give 2.4.
    rt.Step(0.1, 50.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 50.0);
}

TEST(Frame, TimeBasedStreams) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    Signal<int> source;
    std::vector<std::string> out;
    // A value comes out in the first frame at or past its due time. The 1 sent at 0 is due at 0.25
    // and comes in frame 3, the 2 sent at 0.1 is due at 0.35 and comes in frame 4, and the 3 sent
    // at 0.4 is due at 0.65 and comes in frame 7.
    auto delayed = source.AsStream().Delay(0.25).Subscribe([&](int v) {
        out.push_back("delayed " + std::to_string(v) + " at frame " + std::to_string(Time::FrameCount()));
    });
    auto throttled = source.AsStream().ThrottleFirst(0.35).Subscribe(
        [&](int v) { out.push_back("throttled " + std::to_string(v)); });
    auto timer = Rx::Timer(0.3).Subscribe(
        [&] { out.push_back("timer at frame " + std::to_string(Time::FrameCount())); });
    int watched = 0;
    // Emits the current value on subscribing, so "watched 0" comes before anything from the
    // source.
    auto watch = Rx::EveryValueChanged([&] { return watched; }).Subscribe([&](int v) {
        out.push_back("watched " + std::to_string(v));
    });
    source.Execute(1); // frame 0, time 0
    driver.Frame();    // t = 0.1
    source.Execute(2); // throttled away
    watched = 5;
    driver.Frame(); // 0.2
    driver.Frame(); // 0.3
    driver.Frame(); // 0.4
    source.Execute(3);
    driver.RunFrames(4);
    EXPECT_EQ(out, (std::vector<std::string>{"watched 0", "throttled 1", "watched 5", "timer at frame 3",
                                             "delayed 1 at frame 3", "delayed 2 at frame 4", "throttled 3",
                                             "delayed 3 at frame 7"}));
}

struct LongRunCase {
    double delta;
    long frames;
    long fixedSteps;
};

// A 6000 s headless run is 360,000 frames at 60 a second, not one more: the clocks do not
// drift over a long run, and the fixed clock counts whole steps.
TEST(Frame, LongRunsEndOnTheFrameTheyShould) {
    const LongRunCase cases[] = {{1.0 / 60.0, 360000, 300000}, {1.0 / 30.0, 180000, 300000}};
    for (const LongRunCase& c : cases) {
        SCOPED_TRACE(c.delta);
        Runtime rt;
        HeadlessDriver driver(rt, c.delta);
        long ticks = 0;
        auto sub = Rx::EveryFixedUpdate().Subscribe([&] { ++ticks; });
        EXPECT_EQ(driver.RunSeconds(6000.0), c.frames);
        EXPECT_EQ(ticks, c.fixedSteps);
        EXPECT_EQ(rt.GetClock().fixedStepCount, c.fixedSteps);
        EXPECT_NEAR(Time::FixedTime(), 6000.0, 1e-9);
        EXPECT_NEAR(Time::GameTime(), 6000.0, 1e-9);
        EXPECT_NEAR(Time::UnscaledTime(), 6000.0, 1e-9);
    }
}

TEST(Frame, ChangingTheFixedStepCountsWholeStepsOfTheNewLength) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    driver.RunFrames(10); // 1 s: 50 steps of 0.02
    EXPECT_EQ(rt.GetClock().fixedStepCount, 50);
    Time::SetFixedDeltaTime(0.05);
    driver.RunFrames(10); // 1 s more: 20 steps of 0.05
    EXPECT_EQ(rt.GetClock().fixedStepCount, 70);
    EXPECT_NEAR(Time::FixedTime(), 2.0, 1e-12);
}

struct FrameRateCase {
    const char* name;
    std::vector<double> deltas; // repeated
};

// The walk-in moves a fighter by the frame time on every physics tick, passed on a second
// later. Inside a physics step, and for a physics tick passed on by Delay, the frame time is
// the fixed step, so the walk runs at one unit a second whatever the frame rate.
TEST(Frame, PhysicsTicksReadTheFixedStepAsFrameTimeEvenWhenDelayed) {
    const FrameRateCase cases[] = {{"60 fps", {1.0 / 60.0}}, {"30/90 fps", {1.0 / 30.0, 1.0 / 90.0}}};
    for (const FrameRateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        double walked = 0, direct = 0;
        bool allInStep = true;
        auto delayed = Rx::EveryFixedUpdate().Delay(1.0).Subscribe([&] {
            walked += Time::DeltaTime();
            allInStep &= Time::DeltaTime() == Time::FixedDeltaTime();
        });
        auto ticks = Rx::EveryFixedUpdate().Subscribe([&] { direct += Time::DeltaTime(); });
        double elapsed = 0;
        for (std::size_t i = 0; elapsed < 5.0 - 1e-9; ++i) {
            const double d = c.deltas[i % c.deltas.size()];
            rt.Step(d);
            elapsed += d;
        }
        EXPECT_TRUE(allInStep);
        EXPECT_NEAR(direct, 5.0, 0.021);
        EXPECT_NEAR(walked, 4.0, 0.021); // the first second's ticks are still in flight at first
    }
}
