/*
 * Checks what the debug log writes and announces, and the ranges and repeatability of random
 * draws. The log tests subscribe to Debug::MessageReceived and compare the messages that arrive
 * with the text that is written; the random tests use fixed seeds, so a failure repeats. The
 * output switch and stream are shared by the whole program, so a test that changes them puts them
 * back.
 */
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace Engine;

TEST(Debug, OutputSwitchGatesWritingButNotTheNotification) {
    std::ostringstream out;
    Debug::SetOutputStream(&out);
    std::vector<LogMessage> received;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { received.push_back(m); });
    Debug::LogWarning("shown");
    Debug::SetOutputEnabled(false);
    Debug::LogError("hidden");
    Debug::Assert(false, "assert hidden");
    Debug::Assert(true, "never logged");
    Debug::SetOutputEnabled(true);
    // Must happen before the local stream is destroyed, or the log would keep a pointer to it.
    Debug::SetOutputStream(nullptr);
    EXPECT_EQ(out.str(), "[Warning] shown\n");
    // The warning, the error and the failed assert; the assert that held leaves no message.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].Type, LogType::Warning);
    EXPECT_TRUE(received[0].StackTrace.empty());
    EXPECT_EQ(received[1].Type, LogType::Error);
    EXPECT_FALSE(received[1].StackTrace.empty());
    EXPECT_EQ(received[2].Type, LogType::Assert);
    // Pins the number itself, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(Random, IntegerDrawExcludesUpperEndRealDrawIncludesBoth) {
    RandomGenerator rng(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i)
        ints.insert(rng.Range(2, 5));
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(rng.Range(3, 3), 3);
    // An empty or reversed integer range gives back its first argument instead of failing.
    EXPECT_EQ(rng.Range(5, 1), 5);
    for (int i = 0; i < 2000; ++i) {
        const float f = rng.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // The excluded upper end holds for negative ranges too: just -3 and -2 can come up.
    EXPECT_EQ(rng.Range(-3, -1) < -1, true);
}

TEST(Random, SameSeedSameSequence) {
    RandomGenerator a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
    Random::InitState(9);
    const int first = Random::Range(0, 1000000);
    Random::InitState(9);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(Debug, ExceptionByReferenceKeepsItsClassAndMessage) {
    std::vector<LogMessage> received;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { received.push_back(m); });
    Debug::SetOutputEnabled(false);
    Debug::LogException(std::invalid_argument("seconds"));
    Debug::SetOutputEnabled(true);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Text, "std::invalid_argument: seconds");
}
