/*
 * Checks how the collection helpers walk a container, above all what happens when the callback
 * changes it during the walk, and then the access to end items and the vector helpers. Indexed
 * lists allow such changes, whereas linked lists and queues answer them with a logic_error. The
 * walks record what they visit, so both order and completeness are compared at once.
 */
#include "common/extensions/CollectionExtensions.h"
#include "common/extensions/NumberExtensions.h"
#include "common/extensions/VectorExtensions.h"

#include <gtest/gtest.h>

#include <list>
#include <queue>
#include <string>

using namespace Quillon::Common::Extensions;
using Texts = std::vector<std::string>;

// At item 1 the list grows to 1, 2, 3, 4 and at item 2 it shrinks back, so the walk ends after
// index 2. A count taken once at the start would pass this part too; the ForEach below, which
// appends 5 at the last item and must still reach it, would not.
TEST(ExtensionsIteration, ForRereadsTheCountSoTheActionMayGrowOrShrinkTheList) {
    std::vector<int> list{1, 2, 3};
    std::vector<std::pair<int, int>> seen;
    IListExtension::For(list, [&](int item, int index) {
        seen.emplace_back(item, index);
        if (item == 1) list.push_back(4);
        if (item == 2) list.pop_back(); // drops the 4 again before it is reached
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}}));
    std::vector<int> each;
    IListExtension::ForEach(list, [&](int item) {
        each.push_back(item);
        if (item == 3) list.push_back(5);
    });
    EXPECT_EQ(each, (std::vector<int>{1, 2, 3, 5}));
}

TEST(ExtensionsIteration, LinkedListsAndQueuesWalkInOrderAndRefuseChangesMidWalk) {
    std::list<std::string> linked{"a", "b", "c"};
    Texts walked;
    ILinkedListExtension::ForEach(linked, [&](const std::string& s) { walked.push_back(s); });
    EXPECT_EQ(walked, (Texts{"a", "b", "c"}));
    // The callback removes the very node being visited, so a walk that simply stepped on from it
    // would use a dead iterator.
    EXPECT_THROW(ILinkedListExtension::ForEach(linked,
                                               [&](const std::string& s) {
                                                   if (s == "b") linked.remove("b");
                                               }),
                 std::logic_error);

    std::queue<std::string> queue;
    for (const char* s : {"front", "middle", "back"})
        queue.push(s);
    walked.clear();
    QueueExtension::ForEach(queue, [&](const std::string& s) { walked.push_back(s); });
    EXPECT_EQ(walked, (Texts{"front", "middle", "back"}));
    EXPECT_EQ(queue.size(), 3u) << "walking does not consume";
    // Even an addition at the far end counts as a change, although it leaves the item being
    // visited in place.
    EXPECT_THROW(QueueExtension::ForEach(queue, [&](const std::string&) { queue.push("more"); }),
                 std::logic_error);
}

TEST(ExtensionsIteration, ObservableListsEachAndEveryPair) {
    Engine::ObservableList<std::string> list;
    for (const char* s : {"a", "b", "c"})
        list.Add(s);
    Texts pairs;
    // Each unordered pair comes once with the earlier item first: three items give three pairs,
    // and neither "ba" nor "aa" is among them.
    ReactiveCollectionExtensions::ForEachPair(
        list, [&](const std::string& x, const std::string& y) { pairs.push_back(x + y); });
    EXPECT_EQ(pairs, (Texts{"ab", "ac", "bc"}));
    Texts each;
    ReactiveCollectionExtensions::ForEach(list, [&](const std::string& s) { each.push_back(s); });
    EXPECT_EQ(each, (Texts{"a", "b", "c"}));
    std::vector<int> counted;
    IntExtension::Every(3, [&](int i) { counted.push_back(i); });
    // Adding 100 makes a wrong call visible: had zero run the action even once, 100 would follow
    // the 2.
    IntExtension::Every(0, [&](int i) { counted.push_back(100 + i); });
    EXPECT_EQ(counted, (std::vector<int>{0, 1, 2}));
}

TEST(ExtensionsIteration, FirstAndLastNeedAnItem) {
    std::vector<int> list{4, 5, 6};
    EXPECT_EQ(IListExtension::GetFirst(list), 4);
    EXPECT_EQ(IListExtension::GetLast(list), 6);
    // GetLast returns a reference into the list, so assigning to it changes the stored item.
    IListExtension::GetLast(list) = 9;
    EXPECT_EQ(list.back(), 9);
    std::vector<int> empty;
    EXPECT_THROW(IListExtension::GetFirst(empty), std::out_of_range);
    EXPECT_THROW(IListExtension::GetLast(empty), std::out_of_range);
}

// A difference equal to sigma still counts as equal. The row with 0.1 on all three axes shows that
// coordinates are compared one by one, since its straight-line distance of about 0.17 exceeds
// sigma.
TEST(ExtensionsVectors, ApproxEqIsInclusivePerCoordinate) {
    struct Case {
        glm::vec3 a, b;
        float sigma;
        bool equal;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.1f, 0, 0}, 0.1f, true},   {{0, 0, 0}, {0.1f, 0.1f, 0.1f}, 0.1f, true},
        {{0, 0, 0}, {0, 0, 0.11f}, 0.1f, false}, {{1, 2, 3}, {1, 2, 3}, 0.0f, true},
        {{1, 2, 3}, {1, 2.5f, 3}, 0.4f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vector3Extension::ApproxEq(c.a, c.b, c.sigma), c.equal);
    EXPECT_TRUE(Vector2Extension::ApproxEq({0, 0}, {0.1f, 0}, 0.1f));
    // Quarters are exact in binary, so both differences equal sigma without rounding.
    EXPECT_TRUE(Vector2Extension::ApproxEq({1, 1}, {0.75f, 1.25f}, 0.25f));
    EXPECT_FALSE(Vector2Extension::ApproxEq({0, 0}, {0, -0.2f}, 0.1f));
    const glm::vec3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extension::GetXZ(v), glm::vec2(1, 3));
    // GetXZ packs the two kept coordinates into a shorter vector, while GetX0Z and GetXY0 keep
    // three and put zero in place of the dropped one.
    EXPECT_EQ(Vector3Extension::GetX0Z(v), glm::vec3(1, 0, 3));
    EXPECT_EQ(Vector3Extension::GetXY0(v), glm::vec3(1, 2, 0));
}
