/*
 * Pins down when an ObservableValue calls its subscribers. Subscribe hands over the current value
 * first and changes afterwards, while SubscribeChanges reports later sets only. Notification
 * happens inside the set call, so a handler may set the value again before the outer call has
 * returned.
 */
#include "engine/reactive/ObservableValue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

TEST(ObservableValue, SubscriberGetsCurrentValueThenChanges) {
    ObservableValue<int> value(3);
    std::vector<int> seen;
    auto sub = value.Subscribe([&](int v) { seen.push_back(v); });
    value.SetValue(4);
    value.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
}

TEST(ObservableValue, EqualSetNotifiesNobodyForcedSetNotifiesAll) {
    ObservableValue<int> value(1);
    int a = 0, b = 0;
    auto s1 = value.SubscribeChanges([&](int) { ++a; });
    auto s2 = value.SubscribeChanges([&](int) { ++b; });
    value.SetValue(1);
    EXPECT_EQ(a + b, 0);
    value.SetValueAndForceNotify(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(ObservableValue, NestedSetReachesEveryoneAtOnceAndOuterValueStillArrives) {
    ObservableValue<int> value(0);
    std::vector<int> first, second;
    auto s1 = value.SubscribeChanges([&](int v) {
        first.push_back(v);
        if (v == 1) value.SetValue(2);
    });
    auto s2 = value.SubscribeChanges([&](int v) { second.push_back(v); });
    // The last value a subscriber receives can be older than the stored one: here `second` ends
    // with 1 while Value() is 2.
    value.SetValue(1);
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    // The nested notification runs first; the outer one then goes on with the value it was
    // raised with.
    EXPECT_EQ(second, (std::vector<int>{2, 1}));
    EXPECT_EQ(value.Value(), 2);
}

TEST(ObservableValue, ValueSetDuringInitialCallReachesTheNewSubscriber) {
    ObservableValue<int> value(1);
    std::vector<int> seen;
    // The handler sets 7 while Subscribe is still making its first call, and that change must not
    // be lost.
    auto sub = value.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) value.SetValue(7);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 7}));
}

TEST(ObservableValue, StatefulHandlerKeepsItsStateAcrossTheFirstCall) {
    ObservableValue<int> value(10);
    std::vector<int> counts;
    // The counter `n` lives in the handler itself. If the first call ran on a separate copy, the
    // later one would start from 0 again and give {1, 1}.
    auto sub = value.Subscribe([&counts, n = 0](int) mutable { counts.push_back(++n); });
    value.SetValue(11);
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}
