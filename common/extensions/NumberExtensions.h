#pragma once

#include "common/extensions/RandomSource.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace Quillon::Common::Extensions {

namespace IntExtension {

// An integer from 0 to `max`, both included.
inline int RandomInRange(int max, IRandomSource& random = SharedRandomSource()) {
    if (max < 0) throw std::invalid_argument("max must not be negative");
    // max + 1 would overflow at INT_MAX: draw one lower and shift.
    if (max == INT_MAX) return random.Range(-1, INT_MAX) + 1;
    return random.Range(0, max + 1);
}

// action(i) for i = 0 … count − 1.
template <class F>
void Every(int count, F&& action) {
    for (int i = 0; i < count; ++i)
        action(i);
}

} // namespace IntExtension

namespace BoolExtension {

// True when `probability`, clamped to 0 … 1, is at least a real number drawn from 0 … 1: so 1
// is always true and 0 only when the draw is exactly 0.
inline bool RandomBool(float probability, IRandomSource& random = SharedRandomSource()) {
    return std::clamp(probability, 0.0f, 1.0f) >= random.Range(0.0f, 1.0f);
}

} // namespace BoolExtension

} // namespace Quillon::Common::Extensions
