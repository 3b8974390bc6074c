/*
 * Checks that awaiting a duration follows scaled game time while click throttling follows unscaled
 * time. The driver steps the Runtime by 0.1 s per frame, so the expected moments can be worked out
 * as frame numbers.
 */
#include "common/extensions/TimeExtensions.h"
#include "engine/core/Awaitable.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Quillon::Common::Extensions;
using namespace std::chrono_literals;

namespace {
class Host : public Component {};

Routine WaitDuration(std::chrono::milliseconds duration, long* resumedAt) {
    co_await TimeSpanExtension::GetAwaiter(duration);
    *resumedAt = Time::FrameCount();
}

Awaitable<int> AwaitDuration(double* resumedAt) {
    co_await TimeSpanExtension::GetAwaiter(0.25s);
    *resumedAt = Time::GameTime();
    co_return 1;
}
} // namespace

TEST(ExtensionsTime, AwaitingADurationResumesAfterThatMuchGameTime) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    // Frame counts are not negative, so -1 means not resumed yet.
    long resumed = -1;
    host->StartRoutine(WaitDuration(500ms, &resumed));
    driver.RunFrames(4);
    EXPECT_EQ(resumed, -1);
    // 500 ms at 0.1 s per frame is due on frame 5: still waiting after four frames, and stamped 5
    // although six have run.
    driver.RunFrames(2);
    EXPECT_EQ(resumed, 5);

    Time::SetTimeScale(0.5);
    double at = -1;
    auto op = AwaitDuration(&at);
    // At half speed a frame adds 0.05 s, so four frames give 0.2 s and the fifth reaches 0.25 s.
    driver.RunFrames(4);
    EXPECT_TRUE(op.IsPending()) << "0.25 s of game time takes 0.5 s at half speed";
    driver.RunFrames(2);
    EXPECT_TRUE(op.IsDone());
    EXPECT_GE(at, 0.25 + 0.5 - 1e-9);
}

TEST(ExtensionsTime, ThrottledClicksPassOneThenIgnoreHalfASecondOfUnscaledTime) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    Time::SetTimeScale(0); // a paused game must not freeze its buttons
    Signal<> clicks;
    int passed = 0;
    auto sub = IObservableExtensions::OnThrottledClickAsObservable(clicks).Subscribe([&] { ++passed; });
    clicks.Execute();
    clicks.Execute();
    EXPECT_EQ(passed, 1);
    driver.RunFrames(4); // 0.4 s
    // This ignored click does not restart the wait, or the one at 0.5 s would be swallowed too.
    clicks.Execute();
    EXPECT_EQ(passed, 1);
    driver.RunFrames(1); // 0.5 s
    clicks.Execute();
    EXPECT_EQ(passed, 2);
}
