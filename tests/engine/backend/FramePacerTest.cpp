#include "engine/backend/FramePacer.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// Runs frames that each take `work` (step and swap), waiting as the pacer says, and returns
// the mean time from one frame's start to the next once the pacer has settled.
Clock::duration MeanInterval(FramePacer& pacer, Clock::duration work) {
    Clock::time_point start{};
    auto frame = [&] {
        const Clock::time_point now = start + work;
        const Clock::time_point until = pacer.WaitUntil(start, now);
        start = until > now ? until : now;
    };
    for (int i = 0; i < 20; ++i)
        frame();
    const Clock::time_point first = start;
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i)
        frame();
    return (start - first) / kFrames;
}

TEST(FramePacer, WaitsOnlyWhenTheSwapDoesNot) {
    const struct {
        const char* name;
        bool vSync;
        double fps;
        Clock::duration work;
        Clock::duration expected;
        bool ignored;
    } cases[] = {
        // Vertical sync that works: the swap itself takes the frame time, nothing is added.
        {"vsync honoured", true, 60, 16667us, 16667us, false},
        {"vsync honoured, a slow frame", true, 60, 40ms, 40ms, false},
        // A swap that returns at once (virtual display): paced to the rate after a few frames.
        {"vsync ignored", true, 60, 2ms, 16666us, true},
        {"vsync off, a target", false, 30, 2ms, 33333us, false},
        {"vsync off, no target", false, 0, 2ms, 2ms, false},
        {"vsync off, frames slower than the target", false, 60, 25ms, 25ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        pacer.Configure(c.vSync, c.fps);
        const auto interval = MeanInterval(pacer, c.work);
        using Micros = std::chrono::duration<double, std::micro>;
        EXPECT_NEAR(Micros(interval).count(), Micros(c.expected).count(), 10.0);
        EXPECT_EQ(pacer.VSyncIgnored(), c.ignored);
    }
}

TEST(FramePacer, AFewShortFramesOrANewSettingStartOver) {
    FramePacer pacer;
    pacer.Configure(true, 60);
    Clock::time_point start{};
    // Short frames now and then, as a triple-buffered driver gives: never taken for a broken swap.
    for (int i = 0; i < 100; ++i) {
        const auto work = i % 4 == 0 ? 16700us : 1ms;
        EXPECT_EQ(pacer.WaitUntil(start, start + work), start + work);
        start += work;
    }
    EXPECT_FALSE(pacer.VSyncIgnored());
    for (std::size_t i = 0; i < FramePacer::kFastFramesToNotice; ++i) {
        pacer.WaitUntil(start, start + 1ms);
        start += 1ms;
    }
    EXPECT_TRUE(pacer.VSyncIgnored());
    pacer.Configure(true, 60);
    EXPECT_FALSE(pacer.VSyncIgnored());
    EXPECT_EQ(pacer.WaitUntil(start, start + 1ms), start + 1ms);
}

} // namespace
} // namespace Engine::Testing
