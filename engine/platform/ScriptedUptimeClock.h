#pragma once

#include "engine/platform/UptimeClock.h"

namespace Engine {

// Headless uptime that moves only when told to.
class ScriptedUptimeClock final : public IUptimeClock {
public:
    explicit ScriptedUptimeClock(std::int64_t milliseconds = 0) { Set(milliseconds); }

    std::int64_t MillisecondsSinceBoot() const override { return _milliseconds; }

    // Any reading of zero or more; a smaller one than before stands for a reboot.
    // std::invalid_argument ("milliseconds") when negative.
    void Set(std::int64_t milliseconds);
    // Uptime only moves forward: std::invalid_argument ("milliseconds") when negative.
    void Advance(std::int64_t milliseconds);

private:
    std::int64_t _milliseconds = 0;
};

} // namespace Engine
