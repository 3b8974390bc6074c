/*
 * Checks streams built over signals and observable values, the change events of ObservableList,
 * and the timers behind Delay. Values are pushed in at the source, and the tests compare what
 * comes out and how many upstream subscribers remain. For Delay, a scheduler that fires on demand
 * replaces the global one, so no real time passes and the timer handles still held can be counted.
 */
#include "engine/reactive/Stream.h"
#include "engine/reactive/ObservableList.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

TEST(Stream, OperatorsCompose) {
    Signal<int> source;
    std::vector<std::string> out;
    bool completed = false;
    auto sub = source.AsStream()
                   .Where([](const int& v) { return v % 2 == 1; })
                   .Select([](const int& v) { return std::to_string(v * 10); })
                   .Skip(1)
                   .Take(2)
                   .Subscribe([&](const std::string& s) { out.push_back(s); }, [&] { completed = true; });
    // The odd values 1, 3, 5, 7 and 9 pass Where and would become 10, 30, 50, 70 and 90. Skip
    // drops 10 and Take completes on 50, so from 6 on the source has no subscriber.
    for (int i = 0; i < 10; ++i)
        source.Execute(i);
    EXPECT_EQ(out, (std::vector<std::string>{"30", "50"}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(source.SubscriberCount(), 0u); // Take ended its upstream
}

TEST(Stream, FirstOfAValueWithACurrentValueEndsDuringSubscribe) {
    ObservableValue<int> value(5);
    std::vector<int> seen;
    // The current value 5 is delivered inside Subscribe, so First is finished before the handle is
    // even assigned to sub. The upstream subscription must still be let go, and the later 6
    // reaches nobody.
    auto sub = value.AsStream().First().Subscribe([&](int v) { seen.push_back(v); });
    value.SetValue(6);
    EXPECT_EQ(seen, (std::vector<int>{5}));
    EXPECT_EQ(value.SubscriberCount(), 0u);
}

TEST(Stream, DisposingStopsDelivery) {
    Signal<int> source;
    int calls = 0;
    auto sub = source.AsStream().DistinctUntilChanged().Subscribe([&](int) { ++calls; });
    source.Execute(1);
    source.Execute(1);
    source.Execute(2);
    sub.Dispose();
    source.Execute(3);
    // The first 1 and the 2 get through and the repeated 1 is dropped. The 3 differs from the
    // value before it, so only the disposal holds it back.
    EXPECT_EQ(calls, 2);
}

TEST(ObservableList, NotifiesAddRemoveReplaceAndReset) {
    ObservableList<std::string> list;
    std::vector<std::string> events;
    auto a = list.ObserveAdd().Subscribe([&](const ListAddEvent<std::string>& e) {
        events.push_back("add " + std::to_string(e.Index) + " " + e.Value);
    });
    auto r = list.ObserveRemove().Subscribe([&](const ListRemoveEvent<std::string>& e) {
        events.push_back("remove " + std::to_string(e.Index) + " " + e.Value);
    });
    auto p = list.ObserveReplace().Subscribe([&](const ListReplaceEvent<std::string>& e) {
        events.push_back("replace " + e.OldValue + ">" + e.NewValue);
    });
    auto z = list.ObserveReset().Subscribe([&] { events.push_back("reset"); });
    list.Add("a");
    list.Add("b");
    list.Insert(1, "c");
    list.Set(0, "d");
    EXPECT_TRUE(list.Remove("c"));
    EXPECT_FALSE(list.Remove("zz"));
    list.Clear();
    // The list goes from a, b to a, c, b, then d, c, b, then d, b. Removing an absent value raises
    // no event, and Clear raises one reset instead of a remove for each item left.
    EXPECT_EQ(events, (std::vector<std::string>{"add 0 a", "add 1 b", "add 1 c", "replace a>d", "remove 1 c",
                                                "reset"}));
    EXPECT_THROW(list.RemoveAt(0), std::out_of_range);
}

namespace {
// A scheduler that fires timers when told to and counts the timer handles still held.
class CountingScheduler final : public IFrameScheduler {
public:
    // Counts itself through a pointer into the scheduler, so the scheduler must outlive its
    // handles. Dispose only marks the handle; the count falls when the last owner lets it go.
    struct Handle final : IDisposable {
        explicit Handle(int* live) : live(live) { ++*live; }
        ~Handle() override { --*live; }
        void Dispose() override { disposed = true; }
        int* live;
        bool disposed = false;
    };

    Subscription EveryFrame(FramePhase, std::function<void()>) override { return Subscription(); }
    // Ignores the delay and the flag. The list of due timers holds the handle weakly, so the
    // returned Subscription is what keeps it alive and the count shows what the caller still
    // holds.
    Subscription After(double, bool, std::function<void()> done) override {
        auto handle = std::make_shared<Handle>(&live);
        _due.push_back({handle, std::move(done)});
        return Subscription(handle);
    }
    double Now(bool) const override { return 0; }
    long FrameCount() const override { return 0; }

    void FireAll() {
        // The list is moved out first, so a timer started by a callback waits for the next FireAll
        // and cannot disturb this loop.
        auto due = std::move(_due);
        _due.clear();
        // A timer whose handle is gone or disposed is skipped. Locking keeps the handle alive
        // through the callback, even if the stream drops it there.
        for (auto& [handle, done] : due)
            if (auto h = handle.lock(); h && !h->disposed) done();
    }

    int live = 0;

private:
    std::vector<std::pair<std::weak_ptr<Handle>, std::function<void()>>> _due;
};
} // namespace

TEST(Stream, DelayLetsGoOfTimersThatFired) {
    CountingScheduler scheduler;
    // The scheduler set here is a local, so the global must be set back to the earlier one, or to
    // null if there was none, before the test returns.
    IFrameScheduler* previous = HasFrameScheduler() ? &GetFrameScheduler() : nullptr;
    SetFrameScheduler(&scheduler);
    Signal<int> source;
    std::vector<int> seen;
    {
        auto sub = source.AsStream().Delay(1.0).Subscribe([&](int v) { seen.push_back(v); });
        for (int i = 0; i < 100; ++i)
            source.Execute(i);
        EXPECT_EQ(scheduler.live, 100);
        scheduler.FireAll();
        EXPECT_EQ(seen.size(), 100u);
        EXPECT_EQ(scheduler.live, 0); // every fired timer is let go while the subscription lasts
        source.Execute(100);
        EXPECT_EQ(scheduler.live, 1);
    }
    EXPECT_EQ(scheduler.live, 0); // ending the subscription drops the pending one
    scheduler.FireAll();
    // Still 100: the pending timer's handle went with the subscription, so its callback is not
    // run.
    EXPECT_EQ(seen.size(), 100u);
    SetFrameScheduler(previous);
}
