/*
 * Checks a stack with a size limit that can take items at either end. Push puts an item on top and
 * Add puts one at the bottom, and ToArray and iteration both list from the top down. The tests
 * cover what a full stack drops, what an empty one refuses, and removal by value or by predicate.
 */
#include "messaging/ExtendedStack.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Vellum::Utils::ExtendedStack;
using Items = std::vector<std::string>;

TEST(ExtendedStack, FullStackDropsTheFarEndOfWhereTheItemWent) {
    ExtendedStack<std::string> stack(2);
    stack.Push("a");
    stack.Push("b");
    stack.Push("c");
    // Pushing c onto the full b, a drops a from the bottom. Add then puts d at the bottom and
    // drops c from the top, leaving b, d. The extra parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(stack.ToArray(), (Items{"c", "b"}));
    stack.Add("d");
    EXPECT_EQ(stack.ToArray(), (Items{"b", "d"}));
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Peek(), "b");
}

TEST(ExtendedStack, DefaultCapacityIsTheLargestInt) {
    ExtendedStack<int> unbounded;
    EXPECT_EQ(unbounded.MaxSize(), INT_MAX);
    for (int i = 0; i < 1000; ++i)
        unbounded.Push(i);
    EXPECT_EQ(unbounded.Count(), 1000);
    EXPECT_EQ(unbounded.Peek(), 999);
    EXPECT_THROW(ExtendedStack<int>(-1), std::invalid_argument);
}

TEST(ExtendedStack, EmptyStackPeeksEmptyAndRefusesPopAndOverride) {
    ExtendedStack<std::string> stack(3);
    EXPECT_EQ(stack.Peek(), "");
    EXPECT_THROW(stack.Pop(), std::logic_error);
    EXPECT_THROW(stack.PushOverride("x"), std::logic_error);
    stack.Push("a");
    stack.Push("b");
    stack.PushOverride("B");
    EXPECT_EQ(stack.ToArray(), (Items{"B", "a"}));
    EXPECT_EQ(stack.Pop(), "B");
    EXPECT_EQ(stack.Pop(), "a");
    EXPECT_EQ(stack.Count(), 0);
}

TEST(ExtendedStack, RemoveTakesTheTopmostEqualItem) {
    ExtendedStack<std::string> stack;
    for (const char* s : {"x", "a", "x", "b"})
        stack.Add(s); // bottom-up: x is on top
    // The stack reads x, a, x, b from the top, so removing the first x leaves the lower one in
    // place.
    EXPECT_TRUE(stack.Remove("x"));
    EXPECT_EQ(stack.ToArray(), (Items{"a", "x", "b"}));
    EXPECT_FALSE(stack.Remove("zzz"));
    EXPECT_TRUE(stack.Contains("x"));
    EXPECT_FALSE(stack.Contains("zzz"));
}

TEST(ExtendedStack, RemoveAllByPredicateOrEverythingWithoutOne) {
    ExtendedStack<int> stack;
    for (int i = 1; i <= 6; ++i)
        stack.Push(i);
    EXPECT_EQ(stack.RemoweAll([](const int& v) { return v % 2 == 0; }), 3);
    EXPECT_EQ(stack.ToArray(), (std::vector<int>{5, 3, 1}));
    std::vector<int> walked(stack.begin(), stack.end());
    EXPECT_EQ(walked, (std::vector<int>{5, 3, 1}));
    // A null predicate matches every item, so the three that are left are removed and counted.
    EXPECT_EQ(stack.RemoveAll(nullptr), 3);
    EXPECT_EQ(stack.Count(), 0);
    stack.Push(1);
    stack.Clear();
    EXPECT_EQ(stack.Count(), 0);
}
