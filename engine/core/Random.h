#pragma once

#include <cstdint>

namespace Engine {

// A small, fast, seedable generator (xoshiro128**) whose sequence is the same on every
// platform and standard library, so seeded runs replay exactly.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0x5eed1234u) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextU32();
    // [0, 1)
    double NextDouble();
    // a … b − 1; a when a >= b.
    int Range(int a, int b);
    // a … b, both ends included (order of the ends does not matter).
    float Range(float a, float b);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::uint32_t _s[4];
};

// The engine's shared generator, which game code draws from. Seed it for repeatable runs.
class Random {
public:
    static void InitState(std::uint32_t seed) { Shared().Seed(seed); }
    static int Range(int a, int b) { return Shared().Range(a, b); }
    static float Range(float a, float b) { return Shared().Range(a, b); }
    static float Value() { return Shared().Value(); }
    static RandomGenerator& Shared();
};

} // namespace Engine
