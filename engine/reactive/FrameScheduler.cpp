/*
 * Keeps one process-wide pointer to the scheduler without owning it; setting null uninstalls it,
 * after which the getter throws and the query returns false.
 */
#include "engine/reactive/FrameScheduler.h"

#include <stdexcept>

namespace Engine {

namespace {
IFrameScheduler* g_scheduler = nullptr;
}

void SetFrameScheduler(IFrameScheduler* scheduler) {
    g_scheduler = scheduler;
}

IFrameScheduler& GetFrameScheduler() {
    if (!g_scheduler) throw std::logic_error("No frame scheduler: time-based streams need a running engine");
    return *g_scheduler;
}

bool HasFrameScheduler() {
    return g_scheduler != nullptr;
}

} // namespace Engine
