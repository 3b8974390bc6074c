/*
 * Adds up weights, progress and status text over the tasks held by the base queue, and raises
 * TaskDone ahead of the base class's own completion handling.
 */
#include "startup/LoadingQueue.h"

namespace Vellum::HyperCasualTemplate::Initialization {

int LoadingQueue::WeightRunning() const {
    int weight = 0;
    for (const auto& task : GetRunningTasks())
        weight += task->Weight();
    return weight;
}

int LoadingQueue::WeightQueued() const {
    int weight = 0;
    for (const auto& task : QueuedList())
        weight += task->Weight();
    return weight;
}

float LoadingQueue::ProgressCurrentTasks() const {
    float sum = 0;
    int count = 0;
    for (const auto& task : GetRunningTasks()) {
        const float p = task->Progress();
        // Left out of both sum and count: 0.2, -1 and 0.6 average to 0.4.
        if (p < 0) continue;
        sum += p;
        ++count;
    }
    return count == 0 ? -1.0f : sum / static_cast<float>(count);
}

std::optional<std::string> LoadingQueue::LoadingText() const {
    for (const auto& task : GetRunningTasks())
        if (auto text = task->LoadingText()) return text;
    return std::nullopt;
}

void LoadingQueue::OnTaskComplete(const TaskPtr& task) {
    if (!IsRunningTask(task)) return;
    // Raised while the task still counts as running; the base call removes it and may start the
    // next one.
    TaskDone(task);
    TaskQueue::OnTaskComplete(task);
}

} // namespace Vellum::HyperCasualTemplate::Initialization
