/*
 * Appends requests in call order, asking for the time only while a runtime exists.
 */
#include "engine/platform/RecordingHaptics.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

void RecordingHaptics::Render(const HapticRequest& request) {
    _calls.push_back({request, Runtime::Exists() ? Time::UnscaledTime() : 0.0});
}

} // namespace Engine
