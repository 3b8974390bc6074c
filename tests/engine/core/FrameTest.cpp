/*
 * Checks the order of steps within a frame, how fixed steps and clocks follow time, and when
 * time-based streams emit. Frames are advanced by hand, through Runtime::Step or a HeadlessDriver
 * with a fixed frame length, so the expected values follow from the lengths given. Time is read
 * through static calls, and a new Runtime for each test and each time scale case starts it from
 * zero.
 */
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
