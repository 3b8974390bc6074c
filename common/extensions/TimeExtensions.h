#pragma once

#include "engine/reactive/Signal.h"
#include "engine/reactive/Stream.h"

#include <chrono>

namespace Quillon::Common::Extensions {

namespace TimeSpanExtension {

// Makes a duration awaitable in a routine or awaitable: `co_await GetAwaiter(1.5s);` resumes
// from the main loop once a one-shot timer of that length (game time) has fired.
template <class Rep, class Period>
Engine::Stream<Engine::Unit> GetAwaiter(std::chrono::duration<Rep, Period> duration) {
    return Engine::Rx::Timer(std::chrono::duration<double>(duration).count());
}

} // namespace TimeSpanExtension

namespace IObservableExtensions {

inline constexpr double c_ClickThrottleSeconds = 0.5;

// A button's clicks with repeats cut off: a click passes, then further clicks are ignored for
// half a second. The window runs on unscaled time, so buttons keep working while the game is
// paused. Takes the button's click stream (a signal converts to one).
inline Engine::Stream<Engine::Unit> OnThrottledClickAsObservable(Engine::Stream<Engine::Unit> clicks) {
    return clicks.ThrottleFirst(c_ClickThrottleSeconds, /*unscaled=*/true);
}

} // namespace IObservableExtensions

} // namespace Quillon::Common::Extensions
