#pragma once

#include "startup/ILoadingTask.h"
#include "startup/TaskQueue.h"

#include <optional>
#include <string>

namespace Vellum::HyperCasualTemplate::Initialization {

// The start-up queue: sums the weights of its tasks and averages their progress for the
// loading bar.
class LoadingQueue : public TaskQueue<ILoadingTask> {
public:
    LoadingQueue(int maxThreads, TaskQueueMode mode) : TaskQueue(maxThreads, mode) {}

    // Raised for each task that completes, before the queue moves on.
    TaskCallback<TaskPtr> TaskDone;

    int Weight() const { return WeightRunning() + WeightQueued(); }
    int WeightRunning() const;
    int WeightQueued() const;
    // The average progress of the running tasks that report one; -1 when none does.
    float ProgressCurrentTasks() const;
    // The text of the first running task that names one.
    std::optional<std::string> LoadingText() const;

protected:
    void OnTaskComplete(const TaskPtr& task) override;
};

} // namespace Vellum::HyperCasualTemplate::Initialization
