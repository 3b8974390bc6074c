#pragma once

#include "engine/core/Random.h"

#include <cstdint>

namespace QuizBrawl::Autoplay {

// The bot's own draws (which answer, how long to think, whether to buy). A generator of its
// own, seeded from the game's seed through a mix, so the bot never draws from the game's
// generator and a run with the bot replays the game's draws exactly as without it.
class BotRandom {
public:
    explicit BotRandom(std::uint32_t gameSeed) : _generator(DeriveSeed(gameSeed)) {}

    // [0, 1)
    double Next01() { return _generator.NextDouble(); }
    // 0 … n − 1; 0 when n <= 1.
    int Below(int n) { return _generator.Range(0, n); }
    // [a, b)
    double Between(double a, double b) { return a + (b - a) * Next01(); }

    // A seed unrelated to `gameSeed` as a sequence, but fixed by it.
    static std::uint32_t DeriveSeed(std::uint32_t gameSeed);

private:
    Engine::RandomGenerator _generator;
};

} // namespace QuizBrawl::Autoplay
