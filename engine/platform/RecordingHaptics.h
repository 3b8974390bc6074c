#pragma once

#include "engine/platform/Haptics.h"

#include <vector>

namespace Engine {

// Headless haptics: records every request with the unscaled game time it was made at (0
// when no runtime exists), so tests can see what the game asked of the vibrator. It records
// even while set unsupported, so a test can check that the game skips haptics there.
class RecordingHaptics final : public IHaptics {
public:
    struct Call {
        HapticRequest request;
        double time;
    };

    explicit RecordingHaptics(bool supported = true) : _supported(supported) {}

    bool IsSupported() const override { return _supported; }
    void SetSupported(bool supported) { _supported = supported; }

    const std::vector<Call>& Calls() const { return _calls; }
    void Clear() { _calls.clear(); }

protected:
    void Render(const HapticRequest& request) override;

private:
    bool _supported;
    std::vector<Call> _calls;
};

} // namespace Engine
