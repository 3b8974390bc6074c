/*
 * Checks that a pool clones a template under a holder, hands instances out with Spawn and takes
 * them back with Unspawn, and that the notify helpers reach poolables throughout a hierarchy. The
 * fixture builds the template and an empty holder on a headless runtime, and each pool test makes
 * its own Pool over them. Spawned and free counts, the holder's children and the active flag
 * together show where an instance is. The hierarchy test records its callbacks through a global
 * pointer, which has to be set before a notification is sent.
 */
#include "gui/GuiPool.h"
#include "common/FrameworkSetup.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vellum::Gui::GuiPool;

// Items write through this without a null check, so a test must point it at a live vector before
// notifying and clear it before that vector goes out of scope.
std::vector<std::string>* g_calls = nullptr;

class Item : public Engine::Component, public IPoolable {
public:
    std::string tag;
    void OnSpawn() override { g_calls->push_back("spawn " + tag); }
    void OnUnspawn() override { g_calls->push_back("unspawn " + tag); }
};

class GuiPoolTest : public ::testing::Test {
protected:
    // Types are registered and the seams installed before the first object is created, and one
    // frame runs before a pool clones the template.
    void SetUp() override {
        GuiTest::RegisterTestTypes();
        Quillon::Common::InstallFrameworkSeams();
        original = Engine::GameObject::Create("Item");
        original->AddComponent<Engine::CanvasGroup>();
        holder = Engine::GameObject::Create("Holder");
        driver.Frame();
    }

    // Members are destroyed in reverse order, so the driver, which is built on the runtime, goes
    // before it.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    Engine::GameObject* original = nullptr;
    Engine::GameObject* holder = nullptr;
};

TEST_F(GuiPoolTest, SpawnOnEmptyPoolCreatesOneInstanceAndReusesItAfterUnspawn) {
    Pool pool(*original, &holder->GetTransform());
    Engine::GameObject* first = pool.Spawn();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holder->Children().size(), 1u);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetComponent<PoolComponent>()->Owner, &pool);
    EXPECT_EQ(pool.SpawnedCount(), 1u);
    EXPECT_EQ(pool.FreeCount(), 0u);

    // Moved out of the holder and scaled by 3, so the checks after Unspawn can pass only if the
    // pool itself restores parent and scale.
    first->SetParent(nullptr);
    first->GetTransform().SetLocalScale({3, 3, 3});
    pool.Unspawn(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(first->GetTransform().LocalScale(), glm::vec3(1.0f));

    // The same pointer, with the holder still at one child, proves reuse rather than a second
    // clone.
    EXPECT_EQ(pool.Spawn(), first);
    EXPECT_EQ(holder->Children().size(), 1u);
}

TEST_F(GuiPoolTest, UnspawningTwiceLogsAndChangesNothing) {
    Pool pool(*original, &holder->GetTransform());
    Engine::GameObject* item = pool.Spawn();
    pool.Unspawn(item);
    GuiTest::LogCapture log;
    // The item is already free, so it gets the same message as a foreign object, and the counts
    // stay at 1 free and 0 spawned.
    pool.Unspawn(item);
    EXPECT_TRUE(log.Has("Trying to unspawn object from another pool"));
    EXPECT_EQ(pool.FreeCount(), 1u);
    EXPECT_EQ(pool.SpawnedCount(), 0u);
    // Still handed out once only.
    EXPECT_EQ(pool.Spawn(), item);
    EXPECT_EQ(holder->Children().size(), 1u);
}

TEST_F(GuiPoolTest, AnInstanceOfAnotherPoolIsLeftWhereItIsActive) {
    Pool mine(*original, &holder->GetTransform());
    auto* otherHolder = Engine::GameObject::Create("Other");
    Pool other(*original, &otherHolder->GetTransform());
    Engine::GameObject* foreign = other.Spawn();
    GuiTest::LogCapture log;
    // Both pools clone the same template, so only the pool that spawned the instance can tell the
    // two apart.
    mine.Unspawn(foreign);
    EXPECT_TRUE(log.Has("Trying to unspawn object from another pool"));
    EXPECT_TRUE(foreign->ActiveSelf());
    EXPECT_EQ(foreign->GetTransform().Parent(), &otherHolder->GetTransform());
    EXPECT_EQ(mine.FreeCount(), 0u);
}

TEST_F(GuiPoolTest, AllocateMakesInactiveInstancesAtTheParentsOrigin) {
    // A non-zero template position gives the zero check below its meaning: a clone that merely
    // copied the template would sit at 5, 6, 7.
    original->GetTransform().SetLocalPosition({5, 6, 7});
    Pool pool(*original, &holder->GetTransform());
    pool.Allocate(3);
    ASSERT_EQ(holder->Children().size(), 3u);
    for (auto* child : holder->Children()) {
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(0.0f));
        ASSERT_NE(child->GetComponent<PoolComponent>(), nullptr);
    }
    // The instance's own component sends it home.
    Engine::GameObject* item = pool.Spawn();
    item->GetComponent<PoolComponent>()->Unspawn();
    EXPECT_EQ(pool.FreeCount(), 3u);
    EXPECT_FALSE(item->ActiveSelf());
}

TEST_F(GuiPoolTest, SpawnInParentPlacesTheInstanceAndCanKeepTheTemplatesOffsets) {
    auto& rect = Engine::RectTransformOf(*original);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // Four different values, so a swapped edge or a lost sign would show up in the comparison.
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    Pool pool(*original, &holder->GetTransform());
    auto* list = Engine::GameObject::Create("List");
    Engine::RectTransformOf(*list);

    // The type argument picks the component that is returned, which is why SetUp gives the
    // template a CanvasGroup.
    auto* kept = pool.SpawnInParent<Engine::CanvasGroup>(&list->GetTransform(), true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetGameObject().GetTransform().Parent(), &list->GetTransform());
    auto& keptRect = Engine::RectTransformOf(kept->GetGameObject());
    EXPECT_EQ(keptRect.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(keptRect.OffsetMax(), glm::vec2(-30, -40));

    auto* plain = pool.SpawnInParent<Engine::CanvasGroup>(&list->GetTransform(), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetGameObject().GetTransform().Parent(), &list->GetTransform());
    EXPECT_EQ(pool.SpawnedCount(), 2u);
}

TEST_F(GuiPoolTest, NotificationsReachInactivePoolablesInHierarchyOrder) {
    std::vector<std::string> calls;
    g_calls = &calls;
    auto* root = Engine::GameObject::Create("Root");
    root->AddComponent<Item>()->tag = "root";
    auto* hidden = Engine::GameObject::Create("Hidden", root);
    // Makes everything below it inactive in the hierarchy too, yet hidden, deep and deep2 must
    // still be told.
    hidden->SetActive(false);
    hidden->AddComponent<Item>()->tag = "hidden";
    auto* deep = Engine::GameObject::Create("Deep", hidden);
    deep->AddComponent<Item>()->tag = "deep";
    deep->AddComponent<Item>()->tag = "deep2";
    auto* last = Engine::GameObject::Create("Last", root);
    last->AddComponent<Item>()->tag = "last";

    // Parents come before children and siblings in creation order. Unspawn walks the same way
    // round, not in reverse.
    PoolableUtils::NotifySpawn(*root);
    PoolableUtils::NotifyUnspawn(*root);
    EXPECT_EQ(calls, (std::vector<std::string>{"spawn root", "spawn hidden", "spawn deep", "spawn deep2",
                                               "spawn last", "unspawn root", "unspawn hidden", "unspawn deep",
                                               "unspawn deep2", "unspawn last"}));
    g_calls = nullptr;
}

} // namespace
