/*
 * Checks how Signal dispatches to its subscribers, above all when a handler changes the signal
 * while Execute is still walking them: adding, removing, clearing, nesting a dispatch or
 * destroying the signal. The handlers record their calls in locals they capture by reference, and
 * the tests compare that record with the expected order. Subscription and SubscriptionBag are
 * checked for ending what they hold once, and for staying harmless afterwards.
 */
#include "engine/reactive/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

TEST(Signal, NotifiesInSubscriptionOrder) {
    Signal<int> signal;
    std::vector<std::string> calls;
    auto a = signal.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = signal.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    signal.Execute(1);
    signal.Execute(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(Signal, SubscriberAddedDuringDispatchIsFirstCalledOnTheNextOne) {
    Signal<> signal;
    int late = 0;
    // Declared before the handler that captures it. It tests false until assigned, so the handler
    // adds one late subscriber on the first dispatch and none on the second.
    Subscription added;
    auto sub = signal.Subscribe([&] {
        if (!added) added = signal.Subscribe([&] { ++late; });
    });
    signal.Execute();
    EXPECT_EQ(late, 0);
    signal.Execute();
    EXPECT_EQ(late, 1);
}

TEST(Signal, RemovalDuringDispatchDoesNotDisturbTheOthers) {
    Signal<> signal;
    std::vector<int> calls;
    // The first handler captures this handle while it is still empty; it is filled below, before
    // anything is dispatched.
    Subscription second;
    auto first = signal.Subscribe([&] {
        calls.push_back(1);
        second.Dispose(); // removes the next subscriber mid-dispatch
    });
    second = signal.Subscribe([&] { calls.push_back(2); });
    auto third = signal.Subscribe([&] { calls.push_back(3); });
    Subscription self;
    self = signal.Subscribe([&] {
        calls.push_back(4);
        self.Dispose(); // removes itself while running
    });
    auto fifth = signal.Subscribe([&] { calls.push_back(5); });
    signal.Execute();
    // 2 is missing because it was removed before its turn, while 4 is present because it was
    // already running when it removed itself. The second dispatch loses 4 as well and disposes the
    // second handle again without effect, which leaves 1, 3 and 5.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4, 5}));
    calls.clear();
    signal.Execute();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(signal.SubscriberCount(), 3u);
}

TEST(Signal, SubscriberMayDestroyTheSignalItListensTo) {
    auto signal = std::make_unique<Signal<>>();
    int after = 0;
    // This frees the signal while its own Execute is on the stack, so the walk has to reach b
    // without reading the destroyed signal.
    auto a = signal->Subscribe([&] { signal.reset(); });
    auto b = signal->Subscribe([&] { ++after; }); // still called: the walk began before
    signal->Execute();
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(after, 1);
    a.Dispose(); // handles outliving the signal are harmless
    b.Dispose();
}

TEST(Signal, NestedExecuteFromAHandler) {
    Signal<int> signal;
    std::vector<int> seen;
    auto a = signal.Subscribe([&](int v) {
        seen.push_back(v);
        // The test on 1 stops the recursion. The inner dispatch runs whole before the outer one
        // goes on: a sees 1, then a sees 2 and b adds 20, and only then does b add 10 for the
        // outer value.
        if (v == 1) signal.Execute(2);
    });
    auto b = signal.Subscribe([&](int v) { seen.push_back(10 * v); });
    signal.Execute(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 10}));
}

TEST(SubscriptionBag, ClearEndsAllAndTheBagStaysUsable) {
    Signal<> signal;
    int calls = 0;
    SubscriptionBag bag;
    bag.Add(signal.Subscribe([&] { ++calls; }));
    bag.Add(signal.Subscribe([&] { ++calls; }));
    bag.Clear();
    signal.Execute();
    EXPECT_EQ(calls, 0);
    bag.Add(signal.Subscribe([&] { ++calls; }));
    signal.Execute();
    EXPECT_EQ(calls, 1);
    // Unlike Clear, Dispose closes the bag for good: the count stays at 1 because both the earlier
    // subscription and the one added next are ended.
    bag.Dispose();
    bag.Add(signal.Subscribe([&] { ++calls; })); // disposed at once
    signal.Execute();
    EXPECT_EQ(calls, 1);
}

TEST(SubscriptionBag, DestroyingTheBagEndsItsSubscriptions) {
    Signal<> signal;
    int calls = 0;
    {
        SubscriptionBag bag;
        signal.Subscribe([&] { ++calls; }).AddTo(bag);
    }
    signal.Execute();
    EXPECT_EQ(calls, 0);
}

TEST(Subscription, DisposeRunsItsActionOnce) {
    int runs = 0;
    auto sub = Subscription::FromAction([&] { ++runs; });
    // The copy shares the action with the original, so disposing either uses it up for both.
    auto copy = sub;
    sub.Dispose();
    copy.Dispose();
    EXPECT_EQ(runs, 1);
}

// Clear ends every subscription whether it runs between dispatches or from a subscriber.
TEST(Signal, ClearEndsEverySubscriberOutsideAndInsideADispatch) {
    struct Case {
        const char* name;
        bool fromHandler;
        std::vector<int> firstCalls; // calls of the dispatch that clears (or of none)
    };
    const Case cases[] = {
        {"outside a dispatch", false, {}},
        {"inside a dispatch", true, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<> signal;
        std::vector<int> calls;
        auto a = signal.Subscribe([&] {
            calls.push_back(1);
            if (c.fromHandler) signal.Clear();
        });
        auto b = signal.Subscribe([&] { calls.push_back(2); });
        auto d = signal.Subscribe([&] { calls.push_back(3); });
        if (c.fromHandler)
            signal.Execute();
        else
            signal.Clear();
        // When the first handler clears, 2 and 3 are skipped in that same dispatch. This differs
        // from destroying the signal, where the subscribers not yet reached are still called.
        EXPECT_EQ(calls, c.firstCalls);
        EXPECT_EQ(signal.SubscriberCount(), 0u);
        calls.clear();
        signal.Execute();
        EXPECT_TRUE(calls.empty());
        auto later = signal.Subscribe([&] { calls.push_back(4); });
        signal.Execute();
        EXPECT_EQ(calls, std::vector<int>{4});
        b.Dispose(); // handles of cleared subscriptions are harmless
    }
}
