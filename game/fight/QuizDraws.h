#pragma once

#include "common/extensions/RandomSource.h"

#include <utility>
#include <vector>

namespace Vellum::HyperCasualTemplate::Systems {

using Quillon::Common::Extensions::IRandomSource;

// The random draws of the quiz. Each takes the source it draws from, which is the game's
// seeded generator in play, so a seeded run asks the same questions in the same order.

// Puts the items in a uniformly random order (Fisher–Yates): every order is equally likely,
// so the right answer is on each button a quarter of the time.
template <class T>
void ShuffleUniform(std::vector<T>& items, IRandomSource& random) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        const int j = random.Range(0, i + 1);
        if (j != i) std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
}

// The opponent's answers for a level, one per round, 'r' (right) or 'w' (wrong): three or
// four right ones (even odds) in random order, all right when there are fewer rounds than
// that, none for no rounds.
std::vector<char> DrawAnswerPattern(int roundCount, IRandomSource& random);

// The question to ask out of `questionsLeft`: any but the last while two or more are left.
int DrawQuestionIndex(int questionsLeft, IRandomSource& random);

// Whole seconds the opponent thinks before it answers: 2, 3, 4 or 5.
int DrawEnemyDelaySeconds(IRandomSource& random);

} // namespace Vellum::HyperCasualTemplate::Systems
