#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>

namespace Quillon::Common::Extensions {

namespace ComponentExtensions {

// Runs `action` after `delay` seconds — of game time, or of real time with
// `ignoreTimeScale` — and again every `delay` seconds when `repeatable`. The timer is a
// routine of `component`: it ends when the component is disabled or destroyed. A repeating
// timer runs at most once per frame, whatever its delay. Returns the routine's handle, or an
// empty handle when the component is missing, destroyed or not active and enabled.
Engine::RoutineHandle StartBehaviourTimer(Engine::Ref<Engine::Component> component, double delay,
                                          std::function<void()> action);
Engine::RoutineHandle StartBehaviourTimer(Engine::Ref<Engine::Component> component, double delay,
                                          bool repeatable, std::function<void()> action);
Engine::RoutineHandle StartBehaviourTimer(Engine::Ref<Engine::Component> component, double delay,
                                          bool repeatable, bool ignoreTimeScale,
                                          std::function<void()> action);

// Stops the timer behind `handle` and clears the handle.
void StopBehaviourTimer(Engine::Ref<Engine::Component> component, Engine::RoutineHandle& handle);

} // namespace ComponentExtensions

} // namespace Quillon::Common::Extensions
