#pragma once

#include <cstdint>

namespace Engine {

// Time since the device booted, including time spent in deep sleep. Unlike wall-clock time
// the player cannot set it, so it measures real time away (offline bonuses) honestly; a
// reading smaller than an earlier one means the device rebooted.
class IUptimeClock {
public:
    virtual ~IUptimeClock() = default;
    virtual std::int64_t MillisecondsSinceBoot() const = 0;
};

} // namespace Engine
