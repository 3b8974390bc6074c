#include "engine/platform/BootUptimeClock.h"

#include <ctime>

namespace Engine {

std::int64_t BootUptimeClock::MillisecondsSinceBoot() const {
#ifdef CLOCK_BOOTTIME
    const clockid_t clock = CLOCK_BOOTTIME;
#else
    const clockid_t clock = CLOCK_MONOTONIC; // no suspend-aware clock here: the closest there is
#endif
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace Engine
