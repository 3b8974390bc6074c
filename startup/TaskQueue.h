#pragma once

#include "startup/ITask.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Vellum::HyperCasualTemplate::Initialization {

enum class TaskQueueMode {
    RunAll = 0,         // failures and completions both go on
    StopOnComplete = 1, // the first completion stops the queue and is reported
    StopOnError = 2,    // the first failure stops the queue and is reported
};

// Runs tasks in order, at most a bounded number at a time, and reports the end of the queue
// or, by mode, its first completion or failure. Main thread only.
template <class TTask>
class TaskQueue {
public:
    using TaskPtr = std::shared_ptr<TTask>;

    TaskQueue() : TaskQueue(1, TaskQueueMode::RunAll) {}
    TaskQueue(int maxThreads, TaskQueueMode mode)
        : _maxThreads(maxThreads < 2 ? 1 : maxThreads), _mode(mode) {}
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;
    virtual ~TaskQueue() {
        // Tasks may outlive the queue; none must report into it afterwards.
        for (auto& running : _runningTasks)
            Detach(running);
    }

    // Raised when the queue finishes (with no task) or stops on a completion (with that task).
    TaskCallback<TaskPtr> Complete;
    // Raised when the queue stops on a failure, with the failed task.
    TaskCallback<TaskPtr> Error;

    void Start() {
        if (_running) return;
        _running = true;
        Fill();
    }
    // Nothing new starts and the end is no longer reported; running tasks go on.
    void Stop() { _running = false; }
    void StopImmediately() {
        auto running = std::move(_runningTasks);
        _runningTasks.clear();
        _runningTasksTimeStart.clear();
        for (auto& r : running) {
            Detach(r);
            r.task->Stop();
        }
        Stop();
    }
    // Drops the waiting tasks and stops the running ones; the running flag stays as it is.
    void Clear() {
        _queuedTasks.clear();
        auto running = std::move(_runningTasks);
        _runningTasks.clear();
        _runningTasksTimeStart.clear();
        for (auto& r : running) {
            Detach(r);
            r.task->Stop();
        }
    }

    TaskPtr Add(TaskPtr task) {
        if (!task) throw std::invalid_argument("task");
        _queuedTasks.push_back(task);
        Fill();
        return task;
    }
    TaskPtr AddFront(TaskPtr task) {
        if (!task) throw std::invalid_argument("task");
        _queuedTasks.push_front(task);
        Fill();
        return task;
    }
    void Remove(const TaskPtr& task) {
        if (!task) throw std::invalid_argument("task");
        if (auto it = std::find(_queuedTasks.begin(), _queuedTasks.end(), task); it != _queuedTasks.end()) {
            _queuedTasks.erase(it);
            return;
        }
        const auto index = IndexOfRunning(task);
        if (index < 0) return;
        Running r = TakeRunning(static_cast<std::size_t>(index));
        r.task->Stop();
        Fill();
    }

    std::vector<TaskPtr> GetRunningTasks() const {
        std::vector<TaskPtr> out;
        for (const auto& r : _runningTasks)
            out.push_back(r.task);
        return out;
    }
    std::vector<TaskPtr> GetAllTasks() const {
        auto out = GetRunningTasks();
        out.insert(out.end(), _queuedTasks.begin(), _queuedTasks.end());
        return out;
    }
    int TaskCount() const { return RunningTasks() + QueuedTasks(); }
    int RunningTasks() const { return static_cast<int>(_runningTasks.size()); }
    int QueuedTasks() const { return static_cast<int>(_queuedTasks.size()); }
    bool IsRunning() const { return _running; }
    const std::vector<std::int32_t>& GetRunningTasksTimeStart() const { return _runningTasksTimeStart; }
    int MaxThreads() const { return _maxThreads; }
    TaskQueueMode Mode() const { return _mode; }

protected:
    // A task reported success. Subclasses may add to this and then call the base.
    virtual void OnTaskComplete(const TaskPtr& task) {
        const auto index = IndexOfRunning(task);
        if (index < 0) return;
        TakeRunning(static_cast<std::size_t>(index));
        if (_mode == TaskQueueMode::StopOnComplete) {
            StopImmediately();
            Complete(task);
        } else {
            Fill();
        }
    }
    virtual void OnTaskError(const TaskPtr& task) {
        const auto index = IndexOfRunning(task);
        if (index < 0) return;
        TakeRunning(static_cast<std::size_t>(index));
        if (_mode == TaskQueueMode::StopOnError) {
            StopImmediately();
            Error(task);
        } else {
            Fill();
        }
    }
    bool IsRunningTask(const TaskPtr& task) const { return IndexOfRunning(task) >= 0; }
    const std::deque<TaskPtr>& QueuedList() const { return _queuedTasks; }

private:
    struct Running {
        TaskPtr task;
        typename TaskCallback<TaskPtr>::Token completeToken = 0;
        typename TaskCallback<TaskPtr>::Token errorToken = 0;
    };

    // The system's millisecond tick count with the sign bit cleared.
    static std::int32_t Ticks() {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(ms) & 0x7fffffffu);
    }

    long IndexOfRunning(const TaskPtr& task) const {
        for (std::size_t i = 0; i < _runningTasks.size(); ++i)
            if (_runningTasks[i].task == task) return static_cast<long>(i);
        return -1;
    }
    Running TakeRunning(std::size_t index) {
        Running r = std::move(_runningTasks[index]);
        _runningTasks.erase(_runningTasks.begin() + static_cast<long>(index));
        _runningTasksTimeStart.erase(_runningTasksTimeStart.begin() + static_cast<long>(index));
        Detach(r);
        return r;
    }
    static void Detach(Running& r) {
        r.task->Complete.Remove(r.completeToken);
        r.task->Error.Remove(r.errorToken);
    }

    void Fill() {
        while (_running) {
            if (!_queuedTasks.empty() && static_cast<int>(_runningTasks.size()) < _maxThreads) {
                StartNext();
                continue;
            }
            if (_runningTasks.empty()) {
                _running = false;
                Complete(nullptr);
            }
            return;
        }
    }
    void StartNext() {
        TaskPtr task = _queuedTasks.front();
        _queuedTasks.pop_front();
        Running r{task};
        r.completeToken = task->Complete.Add([this](const TaskPtr& t) { OnTaskComplete(t); });
        r.errorToken = task->Error.Add([this](const TaskPtr& t) { OnTaskError(t); });
        _runningTasks.push_back(std::move(r));
        _runningTasksTimeStart.push_back(Ticks());
        // A task that reports inside Start is handled at once, re-entrantly.
        task->Start();
    }

    std::deque<TaskPtr> _queuedTasks;
    std::vector<Running> _runningTasks;
    std::vector<std::int32_t> _runningTasksTimeStart;
    bool _running = false;
    int _maxThreads;
    TaskQueueMode _mode;
};

} // namespace Vellum::HyperCasualTemplate::Initialization
