#include "game/fight/QuizDraws.h"
#include "common/extensions/RandomSource.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using Quillon::Common::Extensions::GeneratorRandomSource;
using namespace Vellum::HyperCasualTemplate::Systems;

namespace {
std::string AsText(const std::vector<char>& pattern) {
    return std::string(pattern.begin(), pattern.end());
}
} // namespace

// The opponent's pattern has one entry per round; it is right three or four times (both
// happen) while there are that many rounds, and right every time when there are fewer.
TEST(QuizDraws, OpponentPatternHoldsThreeOrFourRightAnswers) {
    struct Case {
        int rounds;
        std::set<int> rightCounts; // the counts every draw must be among, and all of them occur
    };
    const Case cases[] = {{5, {3, 4}}, {7, {3, 4}}, {4, {3, 4}}, {3, {3}}, {2, {2}}, {0, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("rounds " + std::to_string(c.rounds));
        std::set<int> seen;
        std::set<std::string> orders;
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            Engine::RandomGenerator generator(seed);
            GeneratorRandomSource source(generator);
            const auto pattern = DrawAnswerPattern(c.rounds, source);
            ASSERT_EQ(static_cast<int>(pattern.size()), c.rounds);
            const int right = static_cast<int>(std::count(pattern.begin(), pattern.end(), 'r'));
            ASSERT_EQ(right + std::count(pattern.begin(), pattern.end(), 'w'), c.rounds) << AsText(pattern);
            ASSERT_TRUE(c.rightCounts.count(right)) << AsText(pattern);
            seen.insert(right);
            orders.insert(AsText(pattern));
        }
        EXPECT_EQ(seen, c.rightCounts);
        // Five rounds with three or four right answers can come in 10 + 5 orders; all occur.
        if (c.rounds == 5) EXPECT_EQ(orders.size(), 15u);
    }
}

// The same seed draws the same pattern: a seeded run replays its opponent.
TEST(QuizDraws, SeededDrawsRepeat) {
    auto draw = [](std::uint32_t seed) {
        Engine::RandomGenerator generator(seed);
        GeneratorRandomSource source(generator);
        std::vector<std::string> out{AsText(DrawAnswerPattern(5, source))};
        std::vector<int> order{0, 1, 2, 3};
        ShuffleUniform(order, source);
        for (int i : order)
            out.push_back(std::to_string(i));
        out.push_back(std::to_string(DrawQuestionIndex(30, source)));
        out.push_back(std::to_string(DrawEnemyDelaySeconds(source)));
        return out;
    };
    EXPECT_EQ(draw(77), draw(77));
    EXPECT_NE(draw(77), draw(78));
}

// The four answers are shuffled uniformly: over 48 000 seeded shuffles the right answer
// (entry 0) lands on each button a quarter of the time within ±0.01 (about 4.5 standard
// deviations), and each of the 24 orders comes up 1/24 of the time within ±0.005 (about 5).
TEST(QuizDraws, AnswerShuffleIsUniform) {
    constexpr int c_Draws = 48000;
    Engine::RandomGenerator generator(2024);
    GeneratorRandomSource source(generator);
    std::array<int, 4> rightOn{};
    std::map<std::vector<int>, int> orders;
    for (int d = 0; d < c_Draws; ++d) {
        std::vector<int> answers{0, 1, 2, 3};
        ShuffleUniform(answers, source);
        ++rightOn[static_cast<std::size_t>(std::find(answers.begin(), answers.end(), 0) - answers.begin())];
        ++orders[answers];
    }
    for (int button = 0; button < 4; ++button) {
        const double share = rightOn[static_cast<std::size_t>(button)] / static_cast<double>(c_Draws);
        EXPECT_NEAR(share, 0.25, 0.01) << "button " << button + 1;
    }
    ASSERT_EQ(orders.size(), 24u);
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count / static_cast<double>(c_Draws), 1.0 / 24, 0.005);
}

// The question asked is any of those left but the last while two or more are left; with
// one left it is that one, with two the first.
TEST(QuizDraws, QuestionPickSkipsTheLastWhileTwoOrMoreAreLeft) {
    struct Case {
        int left;
        std::set<int> picks; // exactly the indices that come up
    };
    const Case cases[] = {{1, {0}}, {2, {0}}, {3, {0, 1}}, {6, {0, 1, 2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left));
        Engine::RandomGenerator generator(9);
        GeneratorRandomSource source(generator);
        std::set<int> picks;
        for (int d = 0; d < 500; ++d)
            picks.insert(DrawQuestionIndex(c.left, source));
        EXPECT_EQ(picks, c.picks);
    }
}

// The opponent thinks 2, 3, 4 or 5 whole seconds, each about as often.
TEST(QuizDraws, OpponentDelayIsTwoToFiveSeconds) {
    Engine::RandomGenerator generator(5);
    GeneratorRandomSource source(generator);
    std::map<int, int> counts;
    for (int d = 0; d < 8000; ++d)
        ++counts[DrawEnemyDelaySeconds(source)];
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [seconds, count] : counts) {
        EXPECT_GE(seconds, 2);
        EXPECT_LE(seconds, 5);
        EXPECT_NEAR(count / 8000.0, 0.25, 0.025);
    }
}
