/*
 * Checks the order in which the task queue starts, stops and reports tasks under its different
 * modes and slot counts. ManualTask logs its starts and stops and reports when a test calls Finish
 * or Fail, so the test decides when a slot is freed. Reports turns the queue's events into the
 * same kind of strings, and where both write to one log their relative order is checked too. Added
 * tasks wait for Start; after that, a report made inside the test's own call is what moves the
 * queue on.
 */
#include "startup/TaskQueue.h"
#include "startup/LoadingQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vellum::HyperCasualTemplate::Initialization;

namespace {

// A task the test finishes by hand; it logs its starts and stops.
class ManualTask : public ILoadingTask {
public:
    // The log is borrowed, so it must outlive the task. A progress of -1 stands for a task that
    // has none to show.
    ManualTask(std::string name, std::vector<std::string>* log, int weight = 1, float progress = -1)
        : _name(std::move(name)), _log(log), _weight(weight), progress(progress) {}
    void Start() override { _log->push_back("start " + _name); }
    void Stop() override { _log->push_back("stop " + _name); }
    void Finish() { Complete(Self()); }
    void Fail() { Error(Self()); }
    int Weight() const override { return _weight; }
    std::string ErrorCode() const override { return "MT"; }
    float Progress() const override { return progress; }
    std::optional<std::string> LoadingText() const override { return text; }
    std::string Name() const override { return _name; }

    std::string _name;
    std::vector<std::string>* _log;
    int _weight;
    float progress;
    std::optional<std::string> text;
};

// Records what a queue reports.
struct Reports {
    std::vector<std::string> log;
    // Both handlers capture this, so a Reports must stay in place for as long as the queue can
    // report. Complete may come without a task, logged as "none", while the Error handler relies
    // on getting one.
    void Watch(TaskQueue<ILoadingTask>& queue) {
        queue.Complete.Add([this](const auto& t) { log.push_back("Complete " + (t ? t->Name() : "none")); });
        queue.Error.Add([this](const auto& t) { log.push_back("Error " + t->Name()); });
    }
};

using Log = std::vector<std::string>;

// Traced for two slots with steps {2, 1, 3}: Start runs A and B, finishing B lets C start,
// finishing A leaves nothing more to start, and finishing C ends the queue with no task attached.
TEST(TaskQueue, ModesAndSlots) {
    struct Case {
        const char* what;
        int maxThreads;
        TaskQueueMode mode;
        int taskCount;
        // Each step: a task index to finish (+) or fail (-), 1-based.
        std::vector<int> steps;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"zero slots run one at a time",
         0,
         TaskQueueMode::RunAll,
         2,
         {1, 2},
         {"start A", "start B", "Complete none"}},
        {"negative slots run one at a time",
         -3,
         TaskQueueMode::RunAll,
         2,
         {1, 2},
         {"start A", "start B", "Complete none"}},
        {"two slots: the third starts when either reports",
         2,
         TaskQueueMode::RunAll,
         3,
         {2, 1, 3},
         {"start A", "start B", "start C", "Complete none"}},
        {"stop on error: B never starts", 1, TaskQueueMode::StopOnError, 2, {-1}, {"start A", "Error A"}},
        {"run all: a failure goes on, the end is a completion",
         1,
         TaskQueueMode::RunAll,
         2,
         {-1, 2},
         {"start A", "start B", "Complete none"}},
        {"stop on complete stops the other",
         2,
         TaskQueueMode::StopOnComplete,
         2,
         {2},
         {"start A", "start B", "stop A", "Complete B"}},
        {"stop on complete: failures go on",
         1,
         TaskQueueMode::StopOnComplete,
         2,
         {-1, 2},
         {"start A", "start B", "Complete B"}},
    };
    for (const auto& c : cases) {
        // Declared before the queue, so it is destroyed after it. The tasks log into the same
        // list, which makes expected one sequence of starts, stops and reports.
        Reports reports;
        LoadingQueue queue(c.maxThreads, c.mode);
        reports.Watch(queue);
        std::vector<std::shared_ptr<ManualTask>> tasks;
        for (int i = 0; i < c.taskCount; ++i)
            tasks.push_back(
                std::make_shared<ManualTask>(std::string(1, static_cast<char>('A' + i)), &reports.log));
        for (auto& t : tasks)
            queue.Add(t);
        EXPECT_TRUE(reports.log.empty()) << c.what << ": tasks added before Start wait";
        queue.Start();
        for (int step : c.steps) {
            // The sign picks Finish or Fail and the size picks the task: -1 fails tasks[0], which
            // is A. A step of 0 would wrap to a huge index.
            auto& task = tasks[static_cast<std::size_t>(std::abs(step) - 1)];
            step > 0 ? task->Finish() : task->Fail();
        }
        EXPECT_EQ(reports.log, c.expected) << c.what;
        EXPECT_FALSE(queue.IsRunning()) << c.what;
        EXPECT_EQ(queue.RunningTasks(), 0) << c.what;
    }
}

TEST(TaskQueue, EmptyStartCompletesAtOnceAndLateReportsAreIgnored) {
    Log log;
    Reports reports;
    LoadingQueue queue(1, TaskQueueMode::RunAll);
    reports.Watch(queue);
    queue.Start();
    EXPECT_EQ(reports.log, Log{"Complete none"});
    EXPECT_FALSE(queue.IsRunning());

    auto a = std::make_shared<ManualTask>("A", &log);
    auto b = std::make_shared<ManualTask>("B", &log);
    queue.Add(a);
    queue.Add(b);
    queue.Start();
    queue.Remove(a); // running: stopped, detached, and B takes the slot
    EXPECT_EQ(log, (Log{"start A", "stop A", "start B"}));
    a->Finish(); // after removal: ignored
    b->Finish();
    b->Finish(); // twice: ignored
    EXPECT_EQ(reports.log, (Log{"Complete none", "Complete none"}));
    EXPECT_THROW(queue.Add(nullptr), std::invalid_argument);
    EXPECT_THROW(queue.AddFront(nullptr), std::invalid_argument);
    EXPECT_THROW(queue.Remove(nullptr), std::invalid_argument);
    // EXPECT_THROW checks just the type, so the message needs its own catch. A missing throw would
    // pass unnoticed here, but the first EXPECT_THROW above covers that.
    try {
        queue.Add(nullptr);
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "task");
    }
}

TEST(TaskQueue, StopImmediatelyDetachesAndAddFrontJumpsTheLine) {
    Log log;
    Reports reports;
    LoadingQueue queue(1, TaskQueueMode::RunAll);
    reports.Watch(queue);
    auto a = std::make_shared<ManualTask>("A", &log);
    auto b = std::make_shared<ManualTask>("B", &log);
    auto c = std::make_shared<ManualTask>("C", &log);
    queue.Add(b);
    queue.AddFront(a);
    queue.Start();
    queue.Add(c);
    // A is running while B and C wait, so running tasks are listed ahead of queued ones.
    EXPECT_EQ(queue.GetAllTasks(), (std::vector<std::shared_ptr<ILoadingTask>>{a, b, c}));
    EXPECT_EQ(queue.GetRunningTasksTimeStart().size(), 1u);
    EXPECT_GE(queue.GetRunningTasksTimeStart()[0], 0);
    queue.StopImmediately();
    a->Finish(); // detached: nothing happens
    EXPECT_EQ(log, (Log{"start A", "stop A"}));
    EXPECT_TRUE(reports.log.empty()) << "a stopped queue reports no end";
    // The stopped A is not put back in line: B and C remain, so the next Start begins with B.
    EXPECT_EQ(queue.QueuedTasks(), 2);
    queue.Start(); // can be started again
    EXPECT_EQ(log.back(), "start B");
    queue.Clear();
    EXPECT_EQ(log.back(), "stop B");
    EXPECT_EQ(queue.TaskCount(), 0);
}

TEST(LoadingQueue, WeightsProgressTextAndTaskDone) {
    Log log;
    LoadingQueue queue(1, TaskQueueMode::StopOnError);
    auto a = std::make_shared<ManualTask>("A", &log, 1, 0.5f);
    auto b = std::make_shared<ManualTask>("B", &log, 1);
    a->text = "STR_A";
    queue.TaskDone.Add([&](const auto& t) { log.push_back("done " + t->Name()); });
    queue.Add(a);
    queue.Add(b);
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), -1) << "nothing running";
    queue.Start();
    EXPECT_EQ(queue.Weight(), 2);
    EXPECT_EQ(queue.WeightRunning(), 1);
    EXPECT_EQ(queue.WeightQueued(), 1);
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), 0.5f);
    EXPECT_EQ(queue.LoadingText(), "STR_A");
    a->Finish();
    EXPECT_EQ(log, (Log{"start A", "done A", "start B"})) << "task done comes before the next start";
    // B runs with a progress of -1, so there is no value to average and the result is the same -1
    // as for an idle queue.
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), -1) << "a task without progress is left out";
    EXPECT_EQ(queue.LoadingText(), std::nullopt);

    LoadingQueue two(2, TaskQueueMode::RunAll);
    auto c = std::make_shared<ManualTask>("C", &log, 3, 0.5f);
    auto d = std::make_shared<ManualTask>("D", &log, 2, -1);
    two.Add(c);
    two.Add(d);
    two.Start();
    // Counting D's -1 would give a plain mean of -0.25, or -0.1 when weighted 3 to 2; leaving it
    // out keeps C's 0.5.
    EXPECT_FLOAT_EQ(two.ProgressCurrentTasks(), 0.5f) << "0.5 and -1 average to 0.5";
    EXPECT_EQ(two.WeightRunning(), 5);
}

// A task that reports inside its own Start is handled at once, re-entrantly.
class InstantTask : public ManualTask {
public:
    using ManualTask::ManualTask;
    // Finish runs before Start returns, so a queue has to attach its handlers and count the task
    // as running before it calls Start, or the report is lost.
    void Start() override {
        ManualTask::Start();
        Finish();
    }
};

TEST(TaskQueue, SynchronousReportsInsideStart) {
    Log log;
    Reports reports;
    LoadingQueue queue(1, TaskQueueMode::RunAll);
    reports.Watch(queue);
    queue.Add(std::make_shared<InstantTask>("A", &log));
    queue.Add(std::make_shared<InstantTask>("B", &log));
    // Both tasks report within this one call. A's report comes while B is still queued, so it must
    // lead to B's start and not to the end of the run.
    queue.Start();
    EXPECT_EQ(log, (Log{"start A", "start B"}));
    EXPECT_EQ(reports.log, Log{"Complete none"}) << "the end is reported once";
}

} // namespace
