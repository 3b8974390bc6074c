#pragma once

#include "startup/TaskCallback.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Initialization {

// An asynchronous piece of work a task queue runs. T is the task type itself; tasks are
// owned by std::shared_ptr and report with themselves.
template <class T>
class ITask : public std::enable_shared_from_this<T> {
public:
    virtual ~ITask() = default;

    // Called with the task when it has finished.
    TaskCallback<std::shared_ptr<T>> Complete;
    // Called with the task when it has failed.
    TaskCallback<std::shared_ptr<T>> Error;

    virtual void Start() = 0;
    // Abandons the work; what that means is the task's own affair.
    virtual void Stop() = 0;

protected:
    std::shared_ptr<T> Self() { return this->shared_from_this(); }
};

} // namespace Vellum::HyperCasualTemplate::Initialization
