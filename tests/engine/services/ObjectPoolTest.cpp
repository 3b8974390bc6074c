/*
 * Exercises SpawnPool both with templates added in code and with templates read from JSON content.
 * A template can have instances made ahead of use; Spawn takes a waiting instance or makes one,
 * and Despawn switches it off and puts it back under the pool. Components with static counters
 * show how often instances wake and are enabled, and the pool's groups show where they are. The
 * other tests cover despawns that act on other instances, the errors the pool logs, and faults
 * reported for bad content. Content tests need a Runtime, registered types and a resource root in
 * place before they load.
 */
#include "engine/services/ObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// The counts are static because the tests look at the total over all instances, not at one of
// them; the fixture sets them to zero before each test.
class Counter : public Component {
public:
    static inline int enables = 0;
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

// The returned factory keeps its own copy of the name, as it may run long after this call. It
// switches the object off before adding Counter, so the component is not woken or enabled inside
// the factory and the counts reflect what the pool does.
PoolFactory MakeCounter(const std::string& name) {
    return [name](GameObject* parent) {
        auto* go = GameObject::Create(name, parent);
        go->SetActive(false);
        go->AddComponent<Counter>();
        return go;
    };
}
} // namespace

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { Counter::enables = Counter::awakes = 0; }
    // Members are initialised in order, so the runtime exists before the pool is created in it.
    Runtime rt;
    SpawnPool& pool = SpawnPool::Create("Fighters");
};

TEST_F(ObjectPoolTest, AheadOfUseCreationEnablesEachInstanceOnceBeforeItsFirstSpawn) {
    pool.AddTemplate("Player", MakeCounter("Player"), 3);
    // Making three ahead of use wakes and enables each one once, then leaves it switched off among
    // the despawned. A later spawn therefore only enables: 3 + 1 = 4 enables, with awakes still at
    // 3.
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
    // The quaternion is the identity, its w given first. The parent matters for the check after
    // the despawn: the instance must leave Ring and return under the pool's own object.
    GameObject* first = pool.Spawn("Chair", glm::vec3(0), glm::quat(1, 0, 0, 0), parent);
    EXPECT_EQ(first->Parent(), parent);
    EXPECT_TRUE(pool.Despawn(first));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), &pool.GetGameObject());
    // The same pointer comes back, so no second instance was made; this spawn names no parent.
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
    // Groups stand in the order their templates were added, so 0 is A and 1 is B.
    EXPECT_TRUE(pool.Groups()[0].Spawned.empty());
    EXPECT_EQ(pool.Groups()[0].Despawned.size(), 2u);
    EXPECT_EQ(pool.Groups()[1].Despawned.size(), 1u);
    // The refused despawns below log errors, which would only clutter the test output.
    Debug::SetOutputEnabled(false);
    auto* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(pool.Despawn(stranger));
    GameObject* a = pool.Spawn("A");
    EXPECT_TRUE(pool.Despawn(a));
    EXPECT_FALSE(pool.Despawn(a)); // twice: refused, nothing changes
    Debug::SetOutputEnabled(true);
    EXPECT_TRUE(stranger->ActiveSelf());
    // Two A instances were waiting; one was spawned and returned, so there are two again. Had the
    // second Despawn been accepted, the same instance would be listed twice.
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
    // The registry is global and outlives this test, and another test may already have registered
    // the type.
    if (!registry.Find<PoolCounter>()) registry.Register<PoolCounter>("Test.PoolCounter");
    Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/engine/services/fixtures");
    PoolCounter::enables = 0;
    ContentIssues issues;
    GameObject* pools = Instantiate("pool/Pools.json", nullptr, &issues);
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    ASSERT_NE(pools, nullptr);
    SpawnPool* pool = SpawnPool::Find("Props");
    ASSERT_NE(pool, nullptr);
    // Two chairs are made ahead of use and each is enabled once; the spawn below reuses one of
    // them and brings the count to 3.
    EXPECT_EQ(PoolCounter::enables, 2);
    ASSERT_EQ(pool->Groups().size(), 1u);
    EXPECT_EQ(pool->Groups()[0].Name, "Chair");
    EXPECT_EQ(pool->Groups()[0].Despawned.size(), 2u);
    GameObject* chair = pool->Spawn("Chair");
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(PoolCounter::enables, 3);
    Resources::SetRoot(Resources::DefaultRoot());
}

namespace {
// Runs a hook when its object is switched off (a despawn).
class OnDisableHook : public Component {
public:
    std::function<void()> hook;
    void OnDisable() override {
        // The hook is moved into a local before it is called, so the callable stays alive even if
        // it replaces the hook or destroys this component.
        if (auto h = std::move(hook)) h();
    }
};

// Runs the action and returns the text of each error logged meanwhile, in order. Messages of other
// types are ignored, and the subscription is held only for the length of this call.
std::vector<std::string> Errors(const std::function<void()>& action) {
    std::vector<std::string> out;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Error) out.push_back(m.Text);
    });
    action();
    return out;
}
} // namespace

// One instance's switch-off may take back or destroy another: DespawnAll then returns what
// is left, with no error and without touching the destroyed one.
TEST_F(ObjectPoolTest, DespawnAllCopesWithInstancesThatDespawnOrDestroyOthers) {
    struct Case {
        const char* name;
        void (*act)(SpawnPool& pool, GameObject* other);
        // Instances that must be waiting afterwards, out of three spawned: all three if the other
        // was only despawned early, two if it was destroyed.
        std::size_t despawned;
    };
    const Case cases[] = {
        {"despawns another", [](SpawnPool& p, GameObject* o) { p.Despawn(o); }, 3},
        {"destroys another", [](SpawnPool&, GameObject* o) { GameObject::DestroyImmediate(o); }, 2},
    };
    int round = 0;
    for (const Case& c : cases) {
        // The pool is shared by both rounds, so each adds a template under a new name, and its
        // group is the last one in the pool.
        const std::string name = "Linked" + std::to_string(round++);
        pool.AddTemplate(name, [name](GameObject* parent) {
            auto* go = GameObject::Create(name, parent);
            go->AddComponent<OnDisableHook>();
            return go;
        });
        GameObject* a = pool.Spawn(name);
        GameObject* b = pool.Spawn(name);
        pool.Spawn(name);
        // Switching a off inside DespawnAll runs this hook, which takes b away while DespawnAll is
        // still at work. The function pointer is copied into the hook, so it does not depend on
        // the loop variable.
        a->GetComponent<OnDisableHook>()->hook = [this, act = c.act, b] { act(pool, b); };
        const auto errors = Errors([&] { pool.DespawnAll(); });
        // The streamed text is evaluated only on failure, when there is at least one error for
        // front to return.
        EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front();
        const PoolTemplateGroup& group = pool.Groups().back();
        EXPECT_TRUE(group.Spawned.empty()) << c.name;
        // Counts the references that still lead to an object instead of taking the size of the
        // list, so an entry emptied by a destruction is not counted as an instance.
        std::size_t waiting = 0;
        for (const auto& r : group.Despawned)
            if (r) ++waiting;
        EXPECT_EQ(waiting, c.despawned) << c.name;
    }
}

TEST_F(ObjectPoolTest, ErrorsNameWhatWentWrongWithoutReadingDestroyedInstances) {
    pool.AddTemplate("Chair", MakeCounter("Chair"));
    GameObject* chair = pool.Spawn("Chair");
    // From here on chair dangles. The pool may compare the pointer with those it knows but must
    // not read through it, which is why the expected message speaks of a destroyed instance and
    // gives no name.
    GameObject::DestroyImmediate(chair); // freed at once outside a frame
    struct Case {
        const char* name;
        std::function<void()> action;
        // A fragment to look for; the pool's name is checked separately, since every one of these
        // errors must carry it.
        const char* logged;
    };
    const Case cases[] = {
        {"despawn of a destroyed instance", [&] { EXPECT_FALSE(pool.Despawn(chair)); },
         "a destroyed instance"},
        {"despawn of null", [&] { EXPECT_FALSE(pool.Despawn(nullptr)); }, "cannot despawn null"},
        {"unknown template", [&] { EXPECT_EQ(pool.Spawn("Sofa"), nullptr); }, "no template \"Sofa\""},
    };
    Debug::SetOutputEnabled(false);
    for (const Case& c : cases) {
        const auto errors = Errors(c.action);
        // Exactly one error for each mistake. This is fatal because the checks below read the
        // first entry.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("Pool \"Fighters\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    }
    Debug::SetOutputEnabled(true);
    // The failed calls leave the pool usable, and the destroyed chair does not stop it from
    // providing another.
    EXPECT_NE(pool.Spawn("Chair"), nullptr) << "a new chair is made";
}

namespace {
// Looks its pool up when it wakes, before the pool after it in the scene does.
class PoolFinder : public Component {
public:
    // Static, so the test can read the result without finding the component. It is set to null
    // before the content is loaded, to rule out a pointer left by an earlier run.
    static inline SpawnPool* found = nullptr;
    void Awake() override { found = SpawnPool::Find("Early"); }
};
} // namespace

TEST(AuthoredPool, IsFoundByNameAsSoonAsItsSceneIsBuilt) {
    Runtime rt;
    auto& registry = TypeRegistry::Global();
    RegisterServiceTypes(registry);
    if (!registry.Find<PoolCounter>()) registry.Register<PoolCounter>("Test.PoolCounter");
    if (!registry.Find<PoolFinder>()) registry.Register<PoolFinder>("Test.PoolFinder");
    Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/engine/services/fixtures");
    PoolFinder::found = nullptr;
    ContentIssues issues;
    GameObject* level = Instantiate("pool/Early.json", nullptr, &issues);
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(PoolFinder::found, nullptr) << "found by a component that woke first";
    EXPECT_EQ(PoolFinder::found, SpawnPool::Find("Early"));
    // The pointer was obtained during the finder's Awake, before the pool itself had woken, and
    // must still be good for spawning now.
    EXPECT_EQ(PoolFinder::found->Spawn("Chair")->Name(), "Chair") << "and usable once it woke";
    SpawnPool* dormant = SpawnPool::Find("Dormant");
    ASSERT_NE(dormant, nullptr) << "an inactive pool is found too";
    // This pool can be found although it never woke, so being found cannot depend on its Awake.
    EXPECT_FALSE(dormant->HasAwoken());
    Resources::SetRoot(Resources::DefaultRoot());
}

class AuthoredPoolEntries : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterServiceTypes(TypeRegistry::Global());
        if (!TypeRegistry::Global().Find<PoolCounter>())
            TypeRegistry::Global().Register<PoolCounter>("Test.PoolCounter");
        Resources::SetRoot(Fixtures());
        PoolCounter::enables = 0;
    }
    // TearDown also runs after a fatal assertion has ended the test body, so the global root is
    // put back in that case too.
    void TearDown() override { Resources::SetRoot(Resources::DefaultRoot()); }
    static std::filesystem::path Fixtures() {
        return std::filesystem::path(QB_SOURCE_DIR) / "tests/engine/services/fixtures";
    }
    Runtime rt;
};

TEST_F(AuthoredPoolEntries, EachTemplateEntryCarriesItsOwnPreloadCount) {
    ContentIssues issues;
    ASSERT_NE(Instantiate("pool/EntryPools.json", nullptr, &issues), nullptr) << ToString(issues);
    SpawnPool* pool = SpawnPool::Find("Entries");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Groups().size(), 2u);
    EXPECT_EQ(pool->Groups()[0].Name, "Chair");
    EXPECT_EQ(pool->Groups()[0].Despawned.size(), 3u);
    EXPECT_EQ(pool->Groups()[1].Name, "Lamp");
    EXPECT_EQ(pool->Groups()[1].Despawned.size(), 1u); // a plain path: one ahead of use
    // Three chairs and one lamp made ahead of use, each enabled once: 3 + 1 = 4.
    EXPECT_EQ(PoolCounter::enables, 4);
}

TEST_F(AuthoredPoolEntries, TwoTemplatesWithTheSameRootNameAreAFaultOfTheFile) {
    ContentIssues issues;
    EXPECT_EQ(Instantiate("pool/TwinPools.json", nullptr, &issues), nullptr);
    const std::string file = (Fixtures() / "pool/TwinPools.json").generic_string();
    // The whole list is compared, so this must be the only issue. It is placed at the second of
    // the two templates and points back to the first, and no object is built from the file.
    EXPECT_EQ(issues,
              (ContentIssues{{file, "components[0].templates[1]",
                              "two templates of this pool have the root name \"Chair\" (components[0]."
                              "templates[0] is \"pool/Chair.json\"); the pool tells its templates apart "
                              "by that name"}}))
        << ToString(issues);
}

TEST_F(AuthoredPoolEntries, MalformedEntriesAreFaults) {
    struct Case {
        const char* Name;
        const char* Templates;
        // Where in the JSON the fault is reported: at the offending key if there is one, or at the
        // whole entry when the template is missing.
        const char* Path;
        const char* Message;
    };
    const Case cases[] = {
        {"negative count", R"([{"template": "pool/Chair.json", "preload": -1}])",
         "components[0].templates[0].preload", "a preload count is 0 or more, got -1"},
        {"no template", R"([{"preload": 2}])", "components[0].templates[0]",
         "expected a template path or {\"template\": path, \"preload\": count}, got {\"preload\":2}"},
        {"null template", R"([{"template": null}])", "components[0].templates[0].template",
         "a pool template cannot be null"},
        {"unknown key", R"([{"template": "pool/Chair.json", "count": 2}])",
         "components[0].templates[0].count", "unknown key \"count\" in a pool template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The bad files are written to a temporary directory laid out like the fixtures, so the
        // source tree is left alone.
        const auto dir = std::filesystem::temp_directory_path() / "qb-pool-entries";
        std::filesystem::create_directories(dir / "pool");
        // The real chair is copied in so that rows naming it have a valid template and only the
        // intended fault remains. Overwriting lets the test run over files left by an earlier run.
        std::filesystem::copy_file(Fixtures() / "pool/Chair.json", dir / "pool/Chair.json",
                                   std::filesystem::copy_options::overwrite_existing);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the store reads it.
        std::ofstream(dir / "pool/Bad.json")
            << R"({"components": [{"type": "Engine.SpawnPool", "fields": {"templates": )" << c.Templates
            << "}}]}";
        // A store of its own, so the global resource root need not change. Its logging is off
        // because the issues are returned through the list.
        ResourceStore store(dir);
        store.SetLogIssues(false);
        ContentIssues issues;
        EXPECT_EQ(store.LoadTemplate("pool/Bad.json", &issues), nullptr);
        EXPECT_EQ(issues, (ContentIssues{{(dir / "pool/Bad.json").generic_string(), c.Path, c.Message}}))
            << ToString(issues);
        // Removed after every row, so the next one starts from an empty directory.
        std::filesystem::remove_all(dir);
    }
}
