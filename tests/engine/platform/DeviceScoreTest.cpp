/*
 * Checks a score measured on the running machine and one set by the test. Measured values vary, so
 * that test checks only sign, duration and caching, while the exact arithmetic is pinned down
 * through the static Combine.
 */
#include "engine/platform/MachineDeviceScore.h"
#include "engine/platform/ScriptedDeviceScore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Engine::Testing {
namespace {

using Ms = std::chrono::milliseconds;

TEST(MachineDeviceScore, MeasuresOnceThenAnswersFromTheCache) {
    MachineDeviceScore score;
    const auto start = std::chrono::steady_clock::now();
    const double first = score.Score();
    const auto measured = std::chrono::steady_clock::now() - start;
    EXPECT_GT(first, 0.0);
    EXPECT_GE(measured, Ms(20));
    EXPECT_LT(measured, Ms(1000));

    const auto again = std::chrono::steady_clock::now();
    // Exact equality is meant: a second measurement would hardly repeat the same double.
    EXPECT_EQ(score.Score(), first);
    EXPECT_LT(std::chrono::steady_clock::now() - again, Ms(5));
}

TEST(MachineDeviceScore, CombineRewardsSpeedAndCoresWithinBounds) {
    // The values fit speed times the square root of the CPU count: 40 * sqrt(4) = 80, and 64 CPUs
    // taken as 16 give 40 * sqrt(16) = 160.
    EXPECT_DOUBLE_EQ(MachineDeviceScore::Combine(40, 4), 80.0);
    EXPECT_DOUBLE_EQ(MachineDeviceScore::Combine(40, 0), 40.0);   // unknown count: one CPU
    EXPECT_DOUBLE_EQ(MachineDeviceScore::Combine(40, 64), 160.0); // counted up to 16
    EXPECT_GT(MachineDeviceScore::Combine(41, 4), MachineDeviceScore::Combine(40, 4));
    EXPECT_GT(MachineDeviceScore::Combine(40, 5), MachineDeviceScore::Combine(40, 4));
    for (double bad : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(MachineDeviceScore::Combine(bad, 8), 0.0) << bad;
    EXPECT_THROW(MachineDeviceScore(Ms(0)), std::invalid_argument);
}

TEST(ScriptedDeviceScore, ReturnsWhatWasSet) {
    ScriptedDeviceScore score;
    EXPECT_EQ(score.Score(), 0.0);
    score.Set(123.5);
    EXPECT_EQ(score.Score(), 123.5);
    EXPECT_THROW(score.Set(-1), std::invalid_argument);
    EXPECT_THROW(score.Set(std::nan("")), std::invalid_argument);
    // A refused value leaves the earlier score in place.
    EXPECT_EQ(score.Score(), 123.5);
}

} // namespace
} // namespace Engine::Testing
