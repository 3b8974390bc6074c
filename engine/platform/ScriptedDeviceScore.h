#pragma once

#include "engine/platform/DeviceScore.h"

namespace Engine {

// Headless device score: whatever the test sets (0, "unknown", by default).
class ScriptedDeviceScore final : public IDeviceScore {
public:
    explicit ScriptedDeviceScore(double score = 0) { Set(score); }

    double Score() const override { return _score; }
    // std::invalid_argument ("score") for a negative or non-finite score.
    void Set(double score);

private:
    double _score = 0;
};

} // namespace Engine
