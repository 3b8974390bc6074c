/*
 * Checks the random helpers for weighted choice, shuffling, element picking and number ranges.
 * Most tests feed a ScriptedRandom with chosen draws and compare both the result and the range
 * that was requested, which makes the mapping from draw to result exact. A few use seeded
 * generators instead, to see that real draws spread as they should. Requested integer ranges
 * exclude their upper end, so a draw from three items asks for 0 to 3.
 */
#include "ExtensionsTestSupport.h"

#include "common/extensions/CollectionExtensions.h"
#include "common/extensions/NumberExtensions.h"
#include "common/extensions/VectorExtensions.h"
#include "common/extensions/WeightExtension.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <list>
#include <map>
#include <memory>
#include <set>

using namespace Quillon::Common::Extensions;
using Engine::LogType;
using Texts = std::vector<std::string>;

namespace {
// The name tells which item was chosen, and its weight can be zero or negative so that the
// refusals can be tried.
struct Item final : IWeighted {
    std::string name;
    int weight;
    Item(std::string n, int w) : name(std::move(n)), weight(w) {}
    int Weight() const override { return weight; }
};
} // namespace

// With weights 2, 0, 3 the running totals are 2, 2, 5. Draw 1 is below the first total and picks
// item 0; draw 2 is exceeded only by the last and picks item 2, so the item of weight zero is
// passed over.
TEST(ExtensionsWeightedChoice, ChoosesTheItemWhoseRunningTotalFirstExceedsTheDraw) {
    struct Case {
        std::vector<int> weights;
        int draw;
        std::string chosen;
    };
    const Case cases[] = {
        {{1, 3}, 0, "0"}, {{1, 3}, 1, "1"},    {{1, 3}, 2, "1"},    {{1, 3}, 3, "1"},    {{0, 5}, 0, "1"},
        {{0, 5}, 4, "1"}, {{2, 0, 3}, 1, "0"}, {{2, 0, 3}, 2, "2"}, {{2, 0, 3}, 4, "2"},
    };
    for (const Case& c : cases) {
        std::vector<Item> items;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            items.emplace_back(std::to_string(i), c.weights[i]);
        ScriptedRandom random{c.draw};
        EXPECT_EQ(WeightExtension::GetRandomWeight(items, random).name, c.chosen) << "draw " << c.draw;
        int sum = 0;
        for (int w : c.weights)
            sum += w;
        // The upper end is the sum of the weights: 1 and 3 ask for 0 to 4, and the highest
        // possible draw is 3.
        EXPECT_EQ(random.IntRequests, (std::vector<std::pair<int, int>>{{0, sum}}))
            << "one draw from 0 … sum − 1";
    }
}

TEST(ExtensionsWeightedChoice, WorksOnPointersSharedPointersListsAndArrays) {
    Item a("a", 1), b("b", 3);
    std::vector<Item*> pointers{&a, &b};
    std::vector<std::shared_ptr<Item>> shared{std::make_shared<Item>("a", 1), std::make_shared<Item>("b", 3)};
    std::list<Item> linked{Item("a", 1), Item("b", 3)};
    Item array[] = {Item("a", 1), Item("b", 3)};
    // One source serves the four calls in turn. The totals are 1 and 4, so the draw 0 picks a and
    // the draws 2, 3 and 1 pick b.
    ScriptedRandom random{2, 0, 3, 1};
    EXPECT_EQ(WeightExtension::GetRandomWeight(pointers, random), &b);
    EXPECT_EQ(WeightExtension::GetRandomWeight(shared, random)->name, "a");
    EXPECT_EQ(WeightExtension::GetRandomWeight(linked, random).name, "b");
    // Comparing addresses shows that the element itself comes back and not a copy of it.
    EXPECT_EQ(&WeightExtension::GetRandomWeight(array, random), &array[1]);
}

TEST(ExtensionsWeightedChoice, RefusesSetsWithoutPositiveWeightOrWithNegativeOnes) {
    Item zero("z", 0), other("o", 0), negative("n", -2), positive("p", 3);
    struct Case {
        std::vector<Item*> items;
        const char* why;
    };
    const Case cases[] = {
        {{}, "empty"},
        {{&zero, &other}, "all zero"},
        {{&positive, &negative}, "a negative weight"},
        {{&positive, nullptr}, "a null item"},
    };
    for (const Case& c : cases) {
        auto items = c.items;
        ScriptedRandom random{0};
        EXPECT_THROW(WeightExtension::GetRandomWeight(items, random), std::invalid_argument) << c.why;
        // The set is checked before anything is drawn, so a refused call does not advance the
        // random sequence.
        EXPECT_TRUE(random.IntRequests.empty()) << c.why;
    }
}

// Weights 1 and 3 share 4000 choices as about 1000 to 3000. The spread is roughly 27, so a margin
// of 120 is more than four times that, and the fixed seed makes the outcome repeatable.
TEST(ExtensionsWeightedChoice, SharedGeneratorFollowsTheWeights) {
    Engine::Random::InitState(42);
    std::vector<Item> items{Item("a", 1), Item("b", 3)};
    std::map<std::string, int> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[WeightExtension::GetRandomWeight(items).name];
    EXPECT_NEAR(counts["a"], 1000, 120);
    EXPECT_NEAR(counts["b"], 3000, 120);
}

// Position i swaps with one drawn from i up to the end, and the last position needs no draw. For
// a, b, c, d the draws 3, 1, 3 give d, b, c, a, then no change as position 1 meets itself, then d,
// b, a, c.
TEST(ExtensionsShuffle, SwapsEachPositionWithOneDrawnFromTheRest) {
    struct Case {
        std::vector<std::string> items;
        std::initializer_list<int> draws;
        std::vector<std::string> shuffled;
        std::vector<std::pair<int, int>> requests;
    };
    const Case cases[] = {
        {{"a"}, {}, {"a"}, {}},
        {{"a", "b"}, {0}, {"a", "b"}, {{0, 2}}},
        {{"a", "b"}, {1}, {"b", "a"}, {{0, 2}}},
        {{"a", "b", "c", "d"}, {3, 1, 3}, {"d", "b", "a", "c"}, {{0, 4}, {1, 4}, {2, 4}}},
        {{}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        auto items = c.items;
        ScriptedRandom random(c.draws);
        IListExtension::Shuffle(items, random);
        EXPECT_EQ(items, c.shuffled);
        EXPECT_EQ(random.IntRequests, c.requests);
    }
}

TEST(ExtensionsShuffle, TwoItemsSwapAboutHalfTheTime) {
    Engine::RandomGenerator generator(7);
    GeneratorRandomSource random(generator);
    int swapped = 0;
    for (int i = 0; i < 2000; ++i) {
        std::array<int, 2> pair{1, 2};
        IListExtension::Shuffle(pair, random);
        swapped += pair[0] == 2;
    }
    // Half of 2000 is expected with a spread of about 22, so 100 leaves ample room. A shuffle that
    // never swapped, or that swapped every time, would fail.
    EXPECT_NEAR(swapped, 1000, 100);
}

TEST(ExtensionsRandomElement, IndexedListsDrawAnIndexAndRefuseEmptyOnes) {
    RecordedLog log;
    std::vector<std::string> list{"a", "b", "c"};
    // The draws pick c, then b, which is removed; the 7 is past the end of the two items left.
    ScriptedRandom random{2, 1, 7};
    EXPECT_EQ(IListExtension::RandomElement(list, random), "c");
    EXPECT_EQ(random.IntRequests.back(), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(IListExtension::GetRandomAndRemove(list, random), "b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    EXPECT_THROW(IListExtension::RandomElement(list, random), std::out_of_range) << "a draw past the end";
    std::vector<std::string> empty;
    EXPECT_THROW(IListExtension::RandomElement(empty, random), std::out_of_range);
    // For an empty list this call returns an empty value and logs a warning, where RandomElement
    // throws. The single warning expected below shows that the throwing calls log none.
    EXPECT_EQ(IListExtension::GetRandomAndRemove(empty, random), "");
    EXPECT_EQ(log.Texts(LogType::Warning), (Texts{"Trying to get random from empty collection!"}));
}

TEST(ExtensionsRandomElement, LinkedListsCountFromTheHead) {
    RecordedLog log;
    std::list<std::string> list{"x", "y", "x"};
    // Draw 2 lands on the last x, but removal goes by value and takes the first x, leaving y, x.
    // Draw 5 then lies outside the two remaining nodes.
    ScriptedRandom random{1, 2, 5};
    EXPECT_EQ(ILinkedListExtension::RandomElement(list, random), "y");
    EXPECT_EQ(ILinkedListExtension::GetRandomAndRemove(list, random), "x");
    EXPECT_EQ(list, (std::list<std::string>{"y", "x"})) << "the first node holding an equal item goes";
    // Unlike the indexed version, a draw past the end gives an empty value and an error in the
    // log, not an exception.
    EXPECT_EQ(ILinkedListExtension::RandomElement(list, random), "");
    EXPECT_EQ(log.Texts(LogType::Error), (Texts{"Couldn't get random element.'"}));
    std::list<std::string> empty;
    EXPECT_EQ(ILinkedListExtension::RandomElement(empty, random), "");
    EXPECT_EQ(ILinkedListExtension::GetRandomAndRemove(empty, random), "");
    // Both calls on the empty list warn, so the text appears twice.
    EXPECT_EQ(log.Texts(LogType::Warning), (Texts{"Trying to get random from empty collection!",
                                                  "Trying to get random from empty collection!"}));
}

TEST(ExtensionsRandomNumbers, IntegerRangeIncludesItsTop) {
    struct Case {
        int max;
        std::pair<int, int> request;
    };
    // The top is included by asking for one more than max. For INT_MAX that would overflow, so the
    // range is moved down to start at -1 and the draw is raised by one afterwards: INT_MAX - 1
    // becomes INT_MAX.
    for (const Case& c : {Case{0, {0, 1}}, Case{2, {0, 3}}, Case{INT_MAX, {-1, INT_MAX}}}) {
        ScriptedRandom random{c.request.second - 1};
        const int value = IntExtension::RandomInRange(c.max, random);
        EXPECT_EQ(random.IntRequests, (std::vector<std::pair<int, int>>{c.request}));
        EXPECT_EQ(value, c.max) << "the highest draw gives max itself";
    }
    EXPECT_THROW(IntExtension::RandomInRange(-1), std::invalid_argument);
    Engine::RandomGenerator generator(3);
    GeneratorRandomSource seeded(generator);
    std::set<int> seen;
    // With three possible values, 300 draws are plenty for each to turn up, and a maximum of 0
    // leaves 0 as the only answer.
    for (int i = 0; i < 300; ++i) {
        seen.insert(IntExtension::RandomInRange(2, seeded));
        EXPECT_EQ(IntExtension::RandomInRange(0, seeded), 0);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(ExtensionsRandomNumbers, BoolCompareClampedProbabilityWithARealDraw) {
    struct Case {
        float probability;
        float draw;
        bool result;
    };
    // The result is true when the draw does not exceed the probability, which is first limited to
    // 0 through 1. So 1.5 acts as 1, and -1 acts as 0, which still accepts a draw of exactly 0.
    const Case cases[] = {
        {1.0f, 1.0f, true},  {0.0f, 0.0f, true}, {0.0f, 0.0001f, false}, {0.5f, 0.5f, true},
        {0.5f, 0.6f, false}, {1.5f, 1.0f, true}, {-1.0f, 0.0f, true},    {-1.0f, 0.1f, false},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        random.Floats = {c.draw};
        EXPECT_EQ(BoolExtension::RandomBool(c.probability, random), c.result)
            << "p " << c.probability << " draw " << c.draw;
        EXPECT_EQ(random.FloatRequests, (std::vector<std::pair<float, float>>{{0.0f, 1.0f}}));
    }
    ScriptedRandom random;
    random.Floats = {2.5f};
    // The vector holds the two ends of the range, x the lower and y the upper, and the draw is
    // returned as it is.
    EXPECT_EQ(Vector2Extension::RandomInRange({2.0f, 3.0f}, random), 2.5f);
    EXPECT_EQ(random.FloatRequests, (std::vector<std::pair<float, float>>{{2.0f, 3.0f}}));
}
