/*
 * Exercises singleton components, the sequence helpers of IEnumerableExtension and awaiting a
 * duration. The singleton tests follow an instance through creation on first request, adoption
 * from a scene and refusal once it is destroyed or the engine shuts down. SingletonLifetimeTest
 * builds its own Runtime objects instead of using the fixture, because it has to observe what
 * happens while one ends. The sequence tests run without a Runtime.
 */
#include "EcsTestSupport.h"

#include <chrono>
#include <list>
#include <map>
#include <set>
#include <stdexcept>

using namespace Engine;
using namespace RxECS;
using namespace RxECS::Extensions;
using namespace std::chrono_literals;

namespace EcsTest {

using SingletonTest = EcsFixture;

TEST_F(SingletonTest, CreatesOnePersistentObjectNamedAfterTheClass) {
    auto* container = EntitiesContainer::Instance();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(EntitiesContainer::Instance(), container);
    EXPECT_EQ(container->GetGameObject().Name(), "EntitiesContainer");
    EXPECT_TRUE(container->GetGameObject().GetScene()->IsPersistent());
    EXPECT_EQ(GameObject::FindObjectsOfType<EntitiesContainer>().size(), 1u);
}

// Instance() has to find the component already in the scene; creating its own as well would make
// the count 2.
TEST_F(SingletonTest, UsesAnInstancePlacedInAScene) {
    auto* placed = GameObject::Create("Placed")->AddComponent<SystemsContainer>();
    EXPECT_EQ(SystemsContainer::Instance(), placed);
    EXPECT_EQ(GameObject::FindObjectsOfType<SystemsContainer>().size(), 1u);
}

TEST_F(SingletonTest, StraySecondInstanceGoingAwayLeavesTheFirstInService) {
    auto* container = EntitiesContainer::Instance();
    auto* stray = GameObject::Create("Stray")->AddComponent<EntitiesContainer>();
    // Destroying a duplicate must not mark the class as destroyed. If it did, the next Instance()
    // call would return null and log a warning.
    GameObject::DestroyImmediate(stray);
    EXPECT_EQ(EntitiesContainer::Instance(), container);
    EXPECT_TRUE(log.Warnings().empty());
}

// Asks for the entity container while it is being destroyed.
struct AsksOnDestroy : Component {
    // Has to be set before the component is destroyed, since OnDestroy uses it unchecked. The list
    // must outlive the Runtime that owns the component.
    Texts* answers = nullptr;
    void OnDestroy() override { answers->push_back(EntitiesContainer::Instance() ? "instance" : "null"); }
};

TEST(SingletonLifetimeTest, DestroyedInstanceIsNotRebuiltUntilTheNextEngineInstance) {
    LogCapture log;
    // Declared outside both blocks so that it is still alive when each Runtime tears down and
    // AsksOnDestroy writes to it.
    Texts answers;
    {
        Runtime rt;
        auto* container = EntitiesContainer::Instance();
        // The asker sits on its own object, so it survives the destruction of the container below
        // and answers only when the Runtime ends.
        GameObject::Create("Asker")->AddComponent<AsksOnDestroy>()->answers = &answers;
        GameObject::DestroyImmediate(&container->GetGameObject());
        EXPECT_EQ(EntitiesContainer::Instance(), nullptr);
        EXPECT_EQ(
            log.Warnings(),
            Texts{"[Singleton] Instance 'RxECS::EntitiesContainer' already destroyed. Returning null."});
        EXPECT_NE(SystemsContainer::Instance(), nullptr); // each class on its own
    }
    EXPECT_EQ(answers, Texts{"null"}); // nothing is rebuilt during the tear-down
    {
        Runtime rt;
        auto* container = EntitiesContainer::Instance();
        ASSERT_NE(container, nullptr);
        // A quitting engine refuses too, without being told by the instance.
        GameObject::Create("Asker")->AddComponent<AsksOnDestroy>()->answers = &answers;
    }
    EXPECT_EQ(answers, (Texts{"null", "null"}));
}

// An empty target is contained in everything, even in an empty source, yet it has no item that
// could be found. That is why the first two cases expect all = true and any = false.
TEST(IEnumerableExtensionTest, ContainsAllAndAnyItems) {
    struct Case {
        std::vector<int> source, target;
        bool all, any;
    };
    const Case cases[] = {
        {{1, 2, 3}, {}, true, false},      {{}, {}, true, false},
        {{1, 2, 3}, {2, 3}, true, true},   {{1, 2, 3}, {3, 4}, false, true},
        {{1, 2, 3}, {4, 5}, false, false}, {{}, {1}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IEnumerableExtension::ContainsAllItems(c.source, c.target), c.all);
        EXPECT_EQ(IEnumerableExtension::ContainsAnyItems(c.source, c.target), c.any);
        // Mixing a set with a list checks that the helpers need neither random access nor matching
        // container types.
        const std::set<int> asSet(c.source.begin(), c.source.end());
        const std::list<int> asList(c.target.begin(), c.target.end());
        EXPECT_EQ(IEnumerableExtension::ContainsAllItems(asSet, asList), c.all);
        EXPECT_EQ(IEnumerableExtension::ContainsAnyItems(asSet, asList), c.any);
    }
}

TEST(IEnumerableExtensionTest, ForEachVisitsEveryItemInOrder) {
    std::list<std::string> source{"a", "b", "c"};
    std::string seen;
    IEnumerableExtension::ForEach(source, [&](const std::string& s) { seen += s; });
    EXPECT_EQ(seen, "abc");
}

TEST(IEnumerableExtensionTest, RandomElementIsDrawnUniformly) {
    // A fixed seed makes the draws repeatable, so the tolerance below cannot fail now and then.
    Random::InitState(42);
    const std::list<char> source{'a', 'b', 'c', 'd'};
    std::map<char, int> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[IEnumerableExtension::GetRandomElement(source)];
    // An item that was never drawn would have no entry, and the loop below would skip it
    // unnoticed.
    ASSERT_EQ(counts.size(), 4u);
    // 4000 draws over 4 items give 1000 each on average, with a standard deviation of about 27, so
    // 120 is more than four deviations.
    for (auto [item, count] : counts)
        EXPECT_NEAR(count, 1000, 120) << item;
}

// Claims more items than it yields.
struct ShortOfItsCount {
    std::vector<int> items;
    std::size_t claimed;
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    std::size_t size() const { return claimed; }
};

TEST(IEnumerableExtensionTest, RandomElementOfAnEmptyOrShortSequenceIsRefused) {
    LogCapture log;
    EXPECT_THROW(IEnumerableExtension::GetRandomElement(std::vector<int>{}), std::out_of_range);
    EXPECT_EQ(log.Errors(), Texts{"Couldn't get random element. Source IEnumerable is empty."});

    log.Clear();
    // A size of 3 passes the check for emptiness, but the walk to the chosen item finds nothing.
    // This must end in the second message and not in a read past the end.
    EXPECT_THROW(IEnumerableExtension::GetRandomElement(ShortOfItsCount{{}, 3}), std::out_of_range);
    EXPECT_EQ(log.Errors(), Texts{"Couldn't get random element. Reason = unknown."});
}

using TimeSpanExtensionTest = EcsFixture;

TEST_F(TimeSpanExtensionTest, DurationIsAwaitableOnTheMainLoop) {
    // The closure is a temporary that dies at the end of this statement. The coroutine may outlive
    // it only because it captures nothing.
    auto wait = []() -> Awaitable<> { co_await TimeSpanExtension::GetAwaiter(250ms); }();
    driver.RunSeconds(0.2);
    EXPECT_TRUE(wait.IsPending());
    // Brings the total to 0.27 s, just past the 250 ms.
    driver.RunSeconds(0.07);
    EXPECT_TRUE(wait.IsDone());
}

} // namespace EcsTest
