/*
 * Makes the quiz's random choices, each from the source passed in, so the same draws give the same
 * result. The upper bound of Range is exclusive.
 */
#include "game/fight/QuizDraws.h"

#include <algorithm>
#include <array>

namespace Vellum::HyperCasualTemplate::Systems {

std::vector<char> DrawAnswerPattern(int roundCount, IRandomSource& random) {
    static constexpr std::array<int, 2> c_RightCounts{3, 4};
    const int right = c_RightCounts[static_cast<std::size_t>(random.Range(0, 2))];
    std::vector<char> pool(static_cast<std::size_t>(right), 'r');
    // Two rounds with three right answers add no wrong ones. The pool holds at least roundCount
    // entries, so the loop never draws from an empty one.
    pool.insert(pool.end(), static_cast<std::size_t>(std::max(roundCount - right, 0)), 'w');
    std::vector<char> pattern;
    pattern.reserve(static_cast<std::size_t>(std::max(roundCount, 0)));
    for (int round = 0; round < roundCount; ++round) {
        const int index = random.Range(0, static_cast<int>(pool.size()));
        pattern.push_back(pool[static_cast<std::size_t>(index)]);
        pool.erase(pool.begin() + index);
    }
    return pattern;
}

int DrawQuestionIndex(int questionsLeft, IRandomSource& random) {
    return random.Range(0, questionsLeft - 1);
}

int DrawEnemyDelaySeconds(IRandomSource& random) {
    return random.Range(2, 6);
}

} // namespace Vellum::HyperCasualTemplate::Systems
