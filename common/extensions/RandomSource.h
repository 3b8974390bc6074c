#pragma once

#include "engine/core/Random.h"

namespace Quillon::Common::Extensions {

// Where the random helpers draw from. Every helper takes one, defaulting to the engine's
// shared generator, so tests can script the draws.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // min … max − 1; min when max is not above it.
    virtual int Range(int min, int max) = 0;
    // min … max, both ends included.
    virtual float Range(float min, float max) = 0;
};

// Draws from a generator the caller owns.
class GeneratorRandomSource final : public IRandomSource {
public:
    explicit GeneratorRandomSource(Engine::RandomGenerator& generator) : _generator(&generator) {}
    int Range(int min, int max) override { return _generator->Range(min, max); }
    float Range(float min, float max) override { return _generator->Range(min, max); }

private:
    Engine::RandomGenerator* _generator;
};

// The engine's shared generator (Engine::Random), which game code draws from.
IRandomSource& SharedRandomSource();

} // namespace Quillon::Common::Extensions
