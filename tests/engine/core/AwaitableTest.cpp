/*
 * Checks when awaitable coroutines run, resume, fail and end early. An operation runs as soon as
 * it is called, up to its first real wait, and is then driven on by a signal's emission or by
 * frames from a HeadlessDriver, while a log records the order. What happens to the returned object
 * decides its fate: dropping it, or clearing the bag that took it, cancels the operation, and
 * Forget() lets it run on.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// The signal and the log are not copied, so both must outlive the wait. The name is copied into
// the coroutine frame and may be a temporary.
Awaitable<int> WaitForValue(Signal<int>& signal, Log* log, std::string name) {
    log->push_back(name + " waiting");
    const int v = co_await signal;
    log->push_back(name + " got " + std::to_string(v));
    co_return v;
}

Awaitable<> DelayThenMark(double seconds, bool* done) {
    co_await Wait::Seconds{seconds};
    *done = true;
}

// Throws only after a frame wait, so the error goes to whoever awaits the operation and not to the
// code that called it.
Awaitable<int> Failing() {
    co_await Wait::NextFrame{};
    throw std::runtime_error("awaitable failed");
    co_return 0;
}
} // namespace

TEST(Awaitable, RunsSynchronouslyUpToTheFirstRealWait) {
    Runtime rt;
    ObservableValue<int> ready(42);
    Log log;
    // The lambda captures nothing because the closure is gone after this statement, while a
    // coroutine frame can live longer; its data comes in as arguments.
    auto op = [](ObservableValue<int>& v, Log* out) -> Awaitable<int> {
        out->push_back("start");
        const int got = co_await v; // already has a value: no suspension
        out->push_back("got " + std::to_string(got));
        co_return got + 1;
    }(ready, &log);
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(op.Result(), 43);
    EXPECT_EQ(log, (Log{"start", "got 42"}));
}

TEST(Awaitable, StreamWaitersResumeInsideTheEmissionInSubscriptionOrder) {
    Runtime rt;
    Signal<int> signal;
    Log log;
    // Each call runs to its co_await at once, so the subscriptions stand in the order first,
    // second, plain subscriber.
    auto first = WaitForValue(signal, &log, "first");
    auto second = WaitForValue(signal, &log, "second");
    auto after = signal.Subscribe([&](int) { log.push_back("plain subscriber"); });
    signal.Execute(7);
    log.push_back("Execute returned");
    EXPECT_EQ(log, (Log{"first waiting", "second waiting", "first got 7", "second got 7", "plain subscriber",
                        "Execute returned"}));
    EXPECT_EQ(first.Result(), 7);
    signal.Execute(8); // waiters are gone
    EXPECT_EQ(signal.SubscriberCount(), 1u);
}

TEST(Awaitable, CancelledThroughABagNeverResumes) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    Signal<int> signal;
    Log log;
    SubscriptionBag bag;
    WaitForValue(signal, &log, "bagged").AddTo(bag);
    bool delayed = false;
    DelayThenMark(0.2, &delayed).AddTo(bag);
    bag.Clear();
    signal.Execute(1);
    // Half a second, well past the 0.2 s delay, so an operation that survived would have set the
    // flag.
    driver.RunFrames(5);
    EXPECT_EQ(log, (Log{"bagged waiting"}));
    EXPECT_FALSE(delayed);
    EXPECT_EQ(signal.SubscriberCount(), 0u);
}

TEST(Awaitable, DroppingTheObjectCancelsForgettingLetsItRun) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    bool dropped = false, forgotten = false;
    { auto op = DelayThenMark(0.1, &dropped); }
    DelayThenMark(0.1, &forgotten).Forget();
    driver.RunFrames(2);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(forgotten);
}

TEST(Awaitable, AwaitingAnotherPassesResultsAndErrors) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    Signal<int> signal;
    Log log;
    auto outer = [](Signal<int>& s, Log* out) -> Awaitable<std::string> {
        const int v = co_await WaitForValue(s, out, "inner");
        try {
            co_await Failing();
        } catch (const std::runtime_error& e) {
            out->push_back(std::string("caught ") + e.what());
        }
        co_return "done " + std::to_string(v);
    }(signal, &log);
    // Resumes the inner wait and through it the outer one, which goes on into Failing() and waits
    // there for a frame, so it is not done yet.
    signal.Execute(3);
    EXPECT_FALSE(outer.IsDone());
    driver.RunFrames(2);
    ASSERT_TRUE(outer.IsDone());
    EXPECT_EQ(outer.Result(), "done 3");
    EXPECT_EQ(log, (Log{"inner waiting", "inner got 3", "caught awaitable failed"}));
}

TEST(Awaitable, ErrorOfADetachedOperationIsLogged) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    std::vector<LogMessage> messages;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { messages.push_back(m); });
    // Silences the output but not the subscribers, which must still get the message. The switch is
    // global, so it is turned back on below.
    Debug::SetOutputEnabled(false);
    Failing().Forget();
    driver.RunFrames(2);
    Debug::SetOutputEnabled(true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Text.find("awaitable failed"), std::string::npos);
}

TEST(Awaitable, CancellingFromInsideItselfEndsAtTheNextWait) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    SubscriptionBag bag;
    Log log;
    auto op = [](SubscriptionBag& b, Log* out) -> Awaitable<> {
        co_await Wait::NextFrame{};
        // The bag holds the operation that is running this line. Its code keeps running up to the
        // next co_await and ends there.
        b.Clear(); // cancels this very operation
        out->push_back("rest of step");
        co_await Wait::NextFrame{};
        out->push_back("never");
    };
    op(bag, &log).AddTo(bag);
    driver.RunFrames(4);
    EXPECT_EQ(log, (Log{"rest of step"}));
}
