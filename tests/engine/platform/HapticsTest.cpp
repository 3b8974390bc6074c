/*
 * Checks haptic requests through RecordingHaptics, which lists each accepted call with its request
 * and time. The tests make calls and then read the list by index, so the order of calls matters.
 * They cover the ranges of seconds and amplitude, the pulse behind each kind, and the clock that
 * stamps the calls.
 */
#include "engine/core/Engine.h"
#include "engine/platform/RecordingHaptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine::Testing {
namespace {

// Passes only if the call throws std::invalid_argument with the parameter's name in its message.
// Other exception types are not caught here and fail the running test.
void ExpectInvalid(const std::function<void()>& call, const std::string& parameter) {
    try {
        call();
        ADD_FAILURE() << "no error for " << parameter;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(parameter), std::string::npos) << e.what();
    }
}

TEST(Haptics, RejectsPulsesOutsideTheRanges) {
    RecordingHaptics haptics;
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Each row spoils one value and keeps the other valid, so the reported name must belong to the
    // bad one. NaN needs its own rows because it is neither below nor above a bound.
    const struct {
        double seconds;
        float amplitude;
        const char* parameter;
    } bad[] = {
        {-0.001, 0.5f, "seconds"},  {nan, 0.5f, "seconds"},    {inf, 0.5f, "seconds"},
        {0.1, -0.01f, "amplitude"}, {0.1, 1.01f, "amplitude"}, {0.1, std::nanf(""), "amplitude"},
    };
    for (const auto& b : bad)
        ExpectInvalid([&] { haptics.Pulse(b.seconds, b.amplitude); }, b.parameter);
    // The cast compiles for a number that names no kind, so Play has to check at run time.
    ExpectInvalid([&] { haptics.Play(static_cast<HapticKind>(99)); }, "kind");
    // Checks come before recording: a refused call leaves no trace.
    EXPECT_TRUE(haptics.Calls().empty());

    haptics.Pulse(0.0, 0.0f); // the edges themselves are fine
    haptics.Pulse(2.5, 1.0f);
    // ASSERT stops the test here, as indexing a shorter list would read past its end.
    ASSERT_EQ(haptics.Calls().size(), 2u);
    EXPECT_EQ(haptics.Calls()[1].request.seconds, 2.5);
    EXPECT_EQ(haptics.Calls()[1].request.amplitude, 1.0f);
    EXPECT_EQ(haptics.Calls()[1].request.source, HapticSource::Pulse);
}

TEST(Haptics, EveryKindIsAShortPulseAndKindsDiffer) {
    // Listed by hand, so a new kind is tested only once it is added here.
    const HapticKind kinds[] = {HapticKind::Selection,   HapticKind::Success,     HapticKind::Warning,
                                HapticKind::Failure,     HapticKind::LightImpact, HapticKind::MediumImpact,
                                HapticKind::HeavyImpact, HapticKind::RigidImpact, HapticKind::SoftImpact};
    RecordingHaptics haptics;
    for (HapticKind kind : kinds)
        haptics.Play(kind);
    ASSERT_EQ(haptics.Calls().size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const HapticRequest& r = haptics.Calls()[i].request;
        SCOPED_TRACE(std::string(HapticKindName(kinds[i])));
        EXPECT_EQ(r.source, HapticSource::Kind);
        ASSERT_TRUE(r.kind.has_value());
        EXPECT_EQ(*r.kind, kinds[i]);
        EXPECT_GT(r.seconds, 0.0);
        EXPECT_LT(r.seconds, IHaptics::DefaultVibrationSeconds); // feedback, not an alarm
        EXPECT_GT(r.amplitude, 0.0f);
        EXPECT_LE(r.amplitude, 1.0f);
        // Looking only at earlier kinds compares each pair once, 36 pairs for 9 kinds. Two kinds
        // may share a length or an amplitude, but not both.
        for (std::size_t j = 0; j < i; ++j) {
            const HapticPulse other = PulseFor(kinds[j]);
            EXPECT_FALSE(other.seconds == r.seconds && other.amplitude == r.amplitude)
                << "same pulse as " << HapticKindName(kinds[j]);
        }
    }
    // The impacts grow from light to heavy.
    EXPECT_LT(PulseFor(HapticKind::LightImpact).amplitude, PulseFor(HapticKind::MediumImpact).amplitude);
    EXPECT_LT(PulseFor(HapticKind::MediumImpact).amplitude, PulseFor(HapticKind::HeavyImpact).amplitude);
}

TEST(Haptics, RecordsTheUnscaledGameTimeOfEachCall) {
    RecordingHaptics haptics;
    haptics.Vibrate(); // no runtime yet
    {
        Runtime rt;
        HeadlessDriver driver(rt, 0.25);
        Time::SetTimeScale(0.5); // the record follows unscaled time, so pauses do not hide calls
        // 3 frames of 0.25 s make 0.75 s unscaled but 0.375 s at half speed, so the time checked
        // at the end tells the two clocks apart.
        driver.RunFrames(3);
        haptics.Play(HapticKind::Success);
    }
    ASSERT_EQ(haptics.Calls().size(), 2u);
    const auto& vibrate = haptics.Calls()[0];
    EXPECT_EQ(vibrate.request.source, HapticSource::Vibrate);
    EXPECT_EQ(vibrate.request.seconds, 0.4);
    EXPECT_EQ(vibrate.request.amplitude, 1.0f);
    // A call made without a runtime is stamped 0 instead of failing.
    EXPECT_EQ(vibrate.time, 0.0);
    EXPECT_DOUBLE_EQ(haptics.Calls()[1].time, 0.75);
}

} // namespace
} // namespace Engine::Testing
