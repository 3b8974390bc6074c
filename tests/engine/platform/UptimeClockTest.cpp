/*
 * Checks a clock that follows the system's boot time and a scripted one that moves only through
 * Set and Advance. The first is held to loose bounds because it runs in real time, the second to
 * exact values.
 */
#include "engine/platform/BootUptimeClock.h"
#include "engine/platform/ScriptedUptimeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <thread>

namespace Engine::Testing {
namespace {

TEST(BootUptimeClock, FollowsRealTimeAndIsNeverBelowTheMonotonicClock) {
    BootUptimeClock clock;
    timespec mono{};
    // Read before the boot clock, so time passing between the two readings can only help the
    // comparison.
    clock_gettime(CLOCK_MONOTONIC, &mono);
    const std::int64_t before = clock.MillisecondsSinceBoot();
    // Boot time counts suspended time too, so it is at least the monotonic time.
    EXPECT_GE(before, static_cast<std::int64_t>(mono.tv_sec) * 1000 + mono.tv_nsec / 1000000);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::int64_t after = clock.MillisecondsSinceBoot();
    // The sleep lasts at least 50 ms but may overrun on a busy machine, hence the wide upper
    // bound.
    EXPECT_GE(after - before, 50);
    EXPECT_LT(after - before, 2000);
}

TEST(ScriptedUptimeClock, MovesOnlyWhenTold) {
    ScriptedUptimeClock clock(1000);
    EXPECT_EQ(clock.MillisecondsSinceBoot(), 1000);
    clock.Advance(250);
    EXPECT_EQ(clock.MillisecondsSinceBoot(), 1250);
    clock.Set(10); // a reboot
    EXPECT_EQ(clock.MillisecondsSinceBoot(), 10);

    EXPECT_THROW(clock.Advance(-1), std::invalid_argument);
    EXPECT_THROW(clock.Set(-1), std::invalid_argument);
    EXPECT_THROW(ScriptedUptimeClock(-5), std::invalid_argument);
    // One below the maximum, so advancing by 2 would overflow; the clock must refuse and keep its
    // value.
    clock.Set(std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_THROW(clock.Advance(2), std::invalid_argument);
    EXPECT_EQ(clock.MillisecondsSinceBoot(), std::numeric_limits<std::int64_t>::max() - 1);
}

} // namespace
} // namespace Engine::Testing
