/*
 * Checks that SpawnPool makes instances from templates, hands them out and takes them back for
 * reuse. Each template has a group listing its spawned and despawned instances; spawning takes a
 * waiting one if there is one, and despawning switches it off and puts it back. Components that
 * count their callbacks show when instances are created and enabled. Templates come from factories
 * in code or from a content file.
 */
#include "engine/services/ObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// The counts are static and so shared by all instances and tests; the fixture sets them back to
// zero before each test.
class Counter : public Component {
public:
    static inline int enables = 0;
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

PoolFactory MakeCounter(const std::string& name) {
    // Captures the name by value, because the pool calls the factory after MakeCounter has
    // returned.
    return [name](GameObject* parent) {
        auto* go = GameObject::Create(name, parent);
        // Switched off before the Counter is added, so its first enabling is left to the pool.
        go->SetActive(false);
        go->AddComponent<Counter>();
        return go;
    };
}
} // namespace

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { Counter::enables = Counter::awakes = 0; }
    Runtime rt;
    // Members are initialised in declaration order, so the runtime exists by the time the pool is
    // created.
    SpawnPool& pool = SpawnPool::Create("Fighters");
};

TEST_F(ObjectPoolTest, AheadOfUseCreationEnablesEachInstanceOnceBeforeItsFirstSpawn) {
    // Asks for three instances ahead of use. Each is enabled once and switched off again, which is
    // why three enables go with three inactive objects.
    pool.AddTemplate("Player", MakeCounter("Player"), 3);
    EXPECT_EQ(Counter::awakes, 3);
    EXPECT_EQ(Counter::enables, 3);
    EXPECT_EQ(pool.Groups()[0].Despawned.size(), 3u);
    for (auto& r : pool.Groups()[0].Despawned)
        EXPECT_FALSE(r->ActiveSelf());
    GameObject* p = pool.Spawn("Player", {1, 2, 3});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Counter::enables, 4); // the spawn is the second enabling
    EXPECT_EQ(Counter::awakes, 3);
    EXPECT_TRUE(p->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(p->GetTransform().Position().y, 2);
    EXPECT_EQ(SpawnPool::Find("Fighters"), &pool);
}

TEST_F(ObjectPoolTest, SpawnAfterDespawnReusesTheInstance) {
    pool.AddTemplate("Chair", MakeCounter("Chair"));
    auto* parent = GameObject::Create("Ring");
    GameObject* first = pool.Spawn("Chair", glm::vec3(0), glm::quat(1, 0, 0, 0), parent);
    EXPECT_EQ(first->Parent(), parent);
    EXPECT_TRUE(pool.Despawn(first));
    EXPECT_FALSE(first->ActiveSelf());
    // Back under the pool's own object, the instance no longer hangs on the parent it was spawned
    // into.
    EXPECT_EQ(first->Parent(), &pool.GetGameObject());
    EXPECT_EQ(pool.Spawn("Chair"), first);
    EXPECT_EQ(pool.Spawn("Missing"), nullptr);
}

TEST_F(ObjectPoolTest, DespawnAllReturnsEverythingAndForeignObjectsAreRefused) {
    pool.AddTemplate("A", MakeCounter("A"));
    pool.AddTemplate("B", MakeCounter("B"));
    pool.Spawn("A");
    pool.Spawn("A");
    pool.Spawn("B");
    pool.DespawnAll();
    // Groups stand in the order of the AddTemplate calls: 0 is "A", 1 is "B".
    EXPECT_TRUE(pool.Groups()[0].Spawned.empty());
    EXPECT_EQ(pool.Groups()[0].Despawned.size(), 2u);
    EXPECT_EQ(pool.Groups()[1].Despawned.size(), 1u);
    // A global switch. The checks up to where it is turned on again are EXPECTs, which carry on
    // after a failure, so output does not stay off for later tests.
    Debug::SetOutputEnabled(false);
    auto* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(pool.Despawn(stranger));
    GameObject* a = pool.Spawn("A");
    EXPECT_TRUE(pool.Despawn(a));
    EXPECT_FALSE(pool.Despawn(a)); // twice: refused, nothing changes
    Debug::SetOutputEnabled(true);
    EXPECT_TRUE(stranger->ActiveSelf());
    // The spawn took one of the two "A" instances and the first Despawn returned it; listing it
    // again on the repeated call would give 3.
    EXPECT_EQ(pool.Groups()[0].Despawned.size(), 2u);
}

namespace {
class PoolCounter : public Component {
public:
    static inline int enables = 0;
    void OnEnable() override { ++enables; }
};
} // namespace

TEST(AuthoredPool, TemplatesFromContentAreMadeAheadOfUseAndSpawnedByName) {
    Runtime rt;
    auto& registry = TypeRegistry::Global();
    RegisterServiceTypes(registry);
    RegisterServiceTypes(registry); // twice is fine
    // The registry is global and outlives the Runtime, so a repeated run in the same process finds
    // the type already registered.
    if (!registry.Find<PoolCounter>()) registry.Register<PoolCounter>("Test.PoolCounter");
    Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/engine/services/fixtures");
    PoolCounter::enables = 0;
    ContentIssues issues;
    GameObject* pools = Instantiate("pool/Pools.json", nullptr, &issues);
    // The message is built only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    ASSERT_NE(pools, nullptr);
    SpawnPool* pool = SpawnPool::Find("Props");
    ASSERT_NE(pool, nullptr);
    // The content asks for two instances ahead of use, each enabled once; the spawn below brings
    // the count to 3.
    EXPECT_EQ(PoolCounter::enables, 2);
    ASSERT_EQ(pool->Groups().size(), 1u);
    EXPECT_EQ(pool->Groups()[0].Name, "Chair");
    EXPECT_EQ(pool->Groups()[0].Despawned.size(), 2u);
    GameObject* chair = pool->Spawn("Chair");
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(PoolCounter::enables, 3);
    Resources::SetRoot(Resources::DefaultRoot());
}
