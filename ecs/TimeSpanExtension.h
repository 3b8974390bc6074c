#pragma once

#include "engine/core/Task.h"

#include <chrono>

namespace RxECS::Extensions {

struct TimeSpanExtension {
    // Makes a duration awaitable from a routine or an awaitable: `co_await
    // TimeSpanExtension::GetAwaiter(500ms)` resumes on the main loop once that much game time
    // has passed.
    template <class Rep, class Period>
    static Engine::Wait::Seconds GetAwaiter(std::chrono::duration<Rep, Period> duration) {
        return Engine::Wait::Seconds{std::chrono::duration<double>(duration).count()};
    }
};

} // namespace RxECS::Extensions
