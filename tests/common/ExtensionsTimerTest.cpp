/*
 * Checks the one-shot and repeating timers that ComponentExtensions runs as routines on a
 * component. The driver advances 0.1 s per frame and the callbacks note the frame number, so a
 * delay of 0.5 s is expected on frame 5. The tests also cover how a timer ends: by running, by
 * being stopped through its handle, or because its component is disabled or destroyed.
 */
#include "ExtensionsTestSupport.h"

#include "common/extensions/ComponentExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Quillon::Common::Extensions;

namespace {
class Host : public Component {};

class TimerTest : public ::testing::Test {
protected:
    Runtime rt;
    HeadlessDriver driver{rt, 0.1};
    // Create takes no runtime argument, so this initializer relies on rt, declared above, being up
    // already.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<long> runs; // frame of each run
    std::function<void()> Record() {
        // Runs of all timers in a test gather in the same list, so a later check still counts the
        // earlier ones.
        return [this] { runs.push_back(Time::FrameCount()); };
    }
};
} // namespace

TEST_F(TimerTest, OneShotRunsOnceAfterItsDelayAndEnds) {
    RoutineHandle handle = ComponentExtensions::StartBehaviourTimer(host, 0.5, Record());
    EXPECT_TRUE(handle.IsRunning());
    driver.RunFrames(4);
    EXPECT_TRUE(runs.empty());
    driver.RunFrames(6);
    EXPECT_EQ(runs, (std::vector<long>{5}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TimerTest, StoppingBeforeTheDelayPreventsTheActionAndClearsTheHandle) {
    RoutineHandle handle = ComponentExtensions::StartBehaviourTimer(host, 0.5, Record());
    // Only 0.2 s of the 0.5 s has passed, so the timer is stopped while still waiting.
    driver.RunFrames(2);
    ComponentExtensions::StopBehaviourTimer(host, handle);
    EXPECT_FALSE(handle.IsRunning());
    driver.RunFrames(10);
    EXPECT_TRUE(runs.empty());
    ComponentExtensions::StopBehaviourTimer(host, handle); // an empty handle is fine
}

TEST_F(TimerTest, GameTimeFollowsTheTimeScaleRealTimeDoesNot) {
    struct Case {
        double timeScale;
        bool ignoreTimeScale;
        std::vector<long> frames; // runs within 12 frames of 0.1 s
    };
    // In game time, 0.5 s at scale 0.5 takes 1.0 s of frames and lands on frame 10, and at scale 0
    // it never comes. With the scale ignored, each case lands on frame 5.
    const Case cases[] = {
        {1.0, false, {5}}, {0.5, false, {10}}, {0.0, false, {}}, {0.5, true, {5}}, {0.0, true, {5}},
    };
    for (const Case& c : cases) {
        // A fresh Runtime per case starts the frame count and time scale anew, so no case sees the
        // scale set by the one before.
        Runtime local;
        HeadlessDriver d(local, 0.1);
        auto* h = GameObject::Create("H")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        std::vector<long> frames;
        ComponentExtensions::StartBehaviourTimer(h, 0.5, false, c.ignoreTimeScale,
                                                 [&] { frames.push_back(Time::FrameCount()); });
        d.RunFrames(12);
        EXPECT_EQ(frames, c.frames) << "scale " << c.timeScale << (c.ignoreTimeScale ? " real" : " game");
    }
}

TEST_F(TimerTest, RepeatingTimersRunEveryDelayAndAtMostOncePerFrame) {
    for (bool real : {false, true}) {
        Runtime local;
        HeadlessDriver d(local, 0.1);
        auto* h = GameObject::Create("H")->AddComponent<Host>();
        std::vector<long> every, zero;
        // 0.3 s is three frames, so ten frames hold runs at 3, 6 and 9 and the next would fall on
        // 12.
        ComponentExtensions::StartBehaviourTimer(h, 0.3, true, real,
                                                 [&] { every.push_back(Time::FrameCount()); });
        ComponentExtensions::StartBehaviourTimer(h, 0.0, true, real,
                                                 [&] { zero.push_back(Time::FrameCount()); });
        d.RunFrames(10);
        EXPECT_EQ(every, (std::vector<long>{3, 6, 9})) << (real ? "real" : "game");
        // Without a delay a repeating timer would spin within one frame; it runs once per frame.
        const std::vector<long> expectedZero = real ? std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                                    : std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // The real-time timer already runs when it is started, in frame 0, and so has 11 entries;
        // the game-time one first runs in frame 1 and has 10.
        EXPECT_EQ(zero, expectedZero) << (real ? "real" : "game");
    }
}

TEST_F(TimerTest, TimersBelongToTheirComponent) {
    RoutineHandle handle = ComponentExtensions::StartBehaviourTimer(host, 0.2, true, Record());
    driver.RunFrames(4);
    EXPECT_EQ(runs, (std::vector<long>{2, 4}));
    // Disabling ends the routine for good. Enabling the component again does not revive it, which
    // is why a new timer is started below.
    host->SetEnabled(false);
    driver.RunFrames(4);
    EXPECT_EQ(runs.size(), 2u) << "a disabled component's timer has ended";
    EXPECT_FALSE(handle.IsRunning());

    host->SetEnabled(true);
    handle = ComponentExtensions::StartBehaviourTimer(host, 0.2, Record());
    // Taken before the object is destroyed, because the raw host pointer must not be used after
    // that while the Ref can still be passed on.
    Ref<Component> gone(host);
    GameObject::DestroyImmediate(&host->GetGameObject());
    driver.RunFrames(4);
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_FALSE(handle.IsRunning());
    ComponentExtensions::StopBehaviourTimer(gone, handle);

    // A destroyed or empty target gives a handle that is not running instead of an error.
    EXPECT_FALSE(ComponentExtensions::StartBehaviourTimer(gone, 0.1, Record()).IsRunning());
    EXPECT_FALSE(ComponentExtensions::StartBehaviourTimer(Ref<Component>(), 0.1, Record()).IsRunning());
    auto* sleeper = GameObject::Create("Sleeper")->AddComponent<Host>();
    sleeper->SetEnabled(false);
    RecordedLog log; // the engine warns that nothing starts on a disabled component
    EXPECT_FALSE(ComponentExtensions::StartBehaviourTimer(sleeper, 0.1, Record()).IsRunning());
    // A missing action throws even on a disabled component, where a valid action would just give a
    // handle that is not running.
    EXPECT_THROW(ComponentExtensions::StartBehaviourTimer(sleeper, 0.1, nullptr), std::invalid_argument);
}
