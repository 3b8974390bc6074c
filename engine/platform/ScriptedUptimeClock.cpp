/*
 * Moves a stored uptime by hand, checking first so that a rejected call leaves the reading
 * unchanged.
 */
#include "engine/platform/ScriptedUptimeClock.h"

#include <limits>
#include <stdexcept>

namespace Engine {

void ScriptedUptimeClock::Set(std::int64_t milliseconds) {
    if (milliseconds < 0) throw std::invalid_argument("milliseconds: uptime is never negative");
    _milliseconds = milliseconds;
}

void ScriptedUptimeClock::Advance(std::int64_t milliseconds) {
    if (milliseconds < 0) throw std::invalid_argument("milliseconds: uptime only moves forward");
    // _milliseconds is never negative, so this subtraction cannot overflow, while testing the sum
    // itself could.
    if (milliseconds > std::numeric_limits<std::int64_t>::max() - _milliseconds)
        throw std::invalid_argument("milliseconds: uptime would overflow");
    _milliseconds += milliseconds;
}

} // namespace Engine
