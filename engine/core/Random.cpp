/*
 * A seed is stretched into four state words, and each NextU32 call returns a number mixed from
 * them and then advances them. The double, int and float draws are all built on NextU32, so they
 * share one sequence and the order of calls decides the results.
 */
#include "engine/core/Random.h"

namespace Engine {

namespace {
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix32 spreads one seed over the four state words (never all zero).
std::uint32_t SplitMix(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}
} // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
    // SplitMix advances the local seed by reference, so each word comes from a different step.
    for (auto& word : _s)
        word = SplitMix(seed);
}

std::uint32_t RandomGenerator::NextU32() {
    const std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

double RandomGenerator::NextDouble() {
    return NextU32() * (1.0 / 4294967296.0);
}

int RandomGenerator::Range(int a, int b) {
    if (a >= b) return a;
    // The subtraction is done in 64 bits, as b - a can overflow int. For a span of 10, limit is
    // 4294967290, and the six draws from there up are retried.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t x;
    do {
        x = NextU32();
    } while (x >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(x % span));
}

float RandomGenerator::Range(float a, float b) {
    // Divide by 2^32 − 1 so both ends can come out.
    const double t = NextU32() / 4294967295.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    return generator;
}

} // namespace Engine
