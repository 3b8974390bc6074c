#pragma once

#include "engine/platform/UptimeClock.h"

namespace Engine {

// The machine's uptime: CLOCK_BOOTTIME on Linux, which keeps counting while suspended.
class BootUptimeClock final : public IUptimeClock {
public:
    std::int64_t MillisecondsSinceBoot() const override;
};

} // namespace Engine
