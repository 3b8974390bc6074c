#pragma once

#include <climits>
#include <cstdint>

namespace Vellum::HyperCasualTemplate::Managers {

// Money, attack and health come from the store, so they may be anything an int holds: sums
// and products stop at the ends of int instead of wrapping around.
inline int ClampToInt(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
inline int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) + b);
}
inline int SaturatingSub(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) - b);
}
inline int SaturatingMul(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) * b);
}

} // namespace Vellum::HyperCasualTemplate::Managers
