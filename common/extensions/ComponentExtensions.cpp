#include "common/extensions/ComponentExtensions.h"

#include "engine/core/Time.h"

#include <stdexcept>

namespace Quillon::Common::Extensions {

namespace {
constexpr double c_TimeTolerance = 1e-7; // as the engine's own timers

Engine::Routine TimerRoutine(double delay, bool repeatable, bool ignoreTimeScale,
                             std::function<void()> action) {
    long lastRunFrame = -1;
    do {
        if (ignoreTimeScale) {
            const double start = Engine::Time::RealtimeSinceStartup();
            // Never twice in one frame: a repeating timer without delay would spin forever.
            // The tolerance keeps summed frame deltas (0.1 + 0.2 ...) from missing a boundary.
            while (Engine::Time::RealtimeSinceStartup() - start < delay - c_TimeTolerance ||
                   lastRunFrame == Engine::Time::FrameCount())
                co_await Engine::Wait::NextFrame{};
        } else {
            co_await Engine::Wait::Seconds{delay}; // resumes on a later frame, even for 0 s
        }
        lastRunFrame = Engine::Time::FrameCount();
        action();
    } while (repeatable);
}
} // namespace

Engine::RoutineHandle ComponentExtensions::StartBehaviourTimer(Engine::Ref<Engine::Component> component,
                                                               double delay, std::function<void()> action) {
    return StartBehaviourTimer(component, delay, false, false, std::move(action));
}

Engine::RoutineHandle ComponentExtensions::StartBehaviourTimer(Engine::Ref<Engine::Component> component,
                                                               double delay, bool repeatable,
                                                               std::function<void()> action) {
    return StartBehaviourTimer(component, delay, repeatable, false, std::move(action));
}

Engine::RoutineHandle ComponentExtensions::StartBehaviourTimer(Engine::Ref<Engine::Component> component,
                                                               double delay, bool repeatable,
                                                               bool ignoreTimeScale,
                                                               std::function<void()> action) {
    if (!action) throw std::invalid_argument("action must not be empty");
    Engine::Component* target = component.Get();
    if (!target) return {};
    return target->StartRoutine(TimerRoutine(delay, repeatable, ignoreTimeScale, std::move(action)));
}

void ComponentExtensions::StopBehaviourTimer(Engine::Ref<Engine::Component> component,
                                             Engine::RoutineHandle& handle) {
    // A routine ends with its component, so a missing component leaves nothing to stop.
    if (component) handle.Stop();
    handle = Engine::RoutineHandle();
}

} // namespace Quillon::Common::Extensions
