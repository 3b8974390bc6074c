/*
 * Forwards each reading and setting to the clock of whichever runtime is current at the moment of
 * the call, keeping no state of its own.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
Clock& C() {
    return Runtime::Current().GetClock();
}
} // namespace

double Time::DeltaTime() {
    return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
double Time::UnscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
double Time::SmoothDeltaTime() {
    return C().smoothDeltaTime;
}
double Time::FixedDeltaTime() {
    return C().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(double seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negatives; infinity would pass it and needs the second test.
    if (!(seconds > 0) || !std::isfinite(seconds)) throw std::invalid_argument("seconds");
    C().fixedDeltaTime = seconds; // the runtime counts whole steps anew from the next step
}
double Time::GameTime() {
    return C().inFixedStep ? C().fixedTime : C().time;
}
double Time::UnscaledTime() {
    return C().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return C().realtime;
}
double Time::FixedTime() {
    return C().fixedTime;
}
double Time::TimeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(double scale) {
    // Zero is let through, since that is how game time is frozen.
    if (scale < 0) throw std::invalid_argument("scale");
    C().timeScale = scale;
}
long Time::FrameCount() {
    return C().frameCount;
}

} // namespace Engine
