/*
 * Pins down when components get their callbacks and how objects are found, ordered, moved and
 * destroyed, by comparing exact call sequences. Recorders append "name:Callback" strings to the
 * fixture's log; a test builds objects with GameObject::Create, steps time with driver.Frame and
 * compares the whole log. Adding a component to an active object already logs Awake and OnEnable,
 * so several tests clear the log after set-up to leave just the calls they are about. Outside a
 * frame, activation, reparenting and destruction take effect inside the call itself, so those
 * tests need no frame.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace Engine;

class LifecycleTest : public ::testing::Test {
protected:
    Log log; // outlives the runtime, whose tear-down still logs
    Runtime rt;
    // Built from rt, so it must be declared after it; members are destroyed in reverse order, the
    // driver first and the log last.
    HeadlessDriver driver{rt, 1.0 / 60.0};
};

TEST_F(LifecycleTest, AddedToActiveObjectAwakesAndEnablesAtOnceStartsBeforeFirstUpdate) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    log.clear();
    driver.Frame();
    // 1/60 s is less than one fixed step: no FixedUpdate yet.
    EXPECT_EQ(log, (Log{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivatingAHierarchyRunsCreationThenEnableTopDown) {
    auto* root = GameObject::Create("Root");
    // Switched off before any component is added, so the child is inactive through its parent
    // although its own flag stays on.
    root->SetActive(false);
    auto* child = GameObject::Create("Child", root);
    root->AddComponent<StateRecorder>(&log, "root");
    child->AddComponent<StateRecorder>(&log, "child1");
    child->AddComponent<StateRecorder>(&log, "child2");
    EXPECT_TRUE(log.empty()); // nothing runs on an inactive object
    // Each component gets its Awake and OnEnable as a pair before the next one is touched, parent
    // before child and components in the order they were added. A pass that woke all of them first
    // and then enabled them would fail the comparison.
    root->SetActive(true);
    EXPECT_EQ(log, (Log{"root:Awake", "root:OnEnable", "child1:Awake", "child1:OnEnable", "child2:Awake",
                        "child2:OnEnable"}));
    log.clear();
    // Disabling walks in the same top-down order, not in reverse.
    root->SetActive(false);
    EXPECT_EQ(log, (Log{"root:OnDisable", "child1:OnDisable", "child2:OnDisable"}));
    log.clear();
    root->SetActive(true); // creation runs only once
    EXPECT_EQ(log, (Log{"root:OnEnable", "child1:OnEnable", "child2:OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* go = GameObject::Create("Go");
    go->AddComponent<StateRecorder>(&log, "c");
    log.clear();
    // The object's own flag is untouched; the callback comes from the change of its state in the
    // hierarchy. Code that wants to know whether the object really runs must ask
    // ActiveInHierarchy, not ActiveSelf.
    go->SetParent(hidden);
    EXPECT_FALSE(go->ActiveInHierarchy());
    EXPECT_TRUE(go->ActiveSelf());
    go->SetParent(nullptr);
    EXPECT_EQ(log, (Log{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrUpdate) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    auto* rec = go->AddComponent<Recorder>(&log, "a");
    // Done while the object is still inactive, so neither Awake nor OnEnable has run. Activation
    // then wakes the component regardless of its enabled flag, but holds back OnEnable and Start.
    rec->SetEnabled(false);
    go->SetActive(true);
    driver.Frame();
    EXPECT_EQ(log, (Log{"a:Awake"}));
    log.clear();
    rec->SetEnabled(true);
    driver.Frame();
    // Start was postponed, not lost. By this second frame 2/60 s, about 0.033 s, have gathered,
    // which is enough for a fixed step, so FixedUpdate now appears, after Start and before Update.
    EXPECT_EQ(log, (Log{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringAFrameTakesEffectAtItsEnd) {
    // Destroys its own object in the middle of a frame and logs what still reaches it afterwards.
    class SelfDestroyer : public Component {
    public:
        explicit SelfDestroyer(Log* log) : _log(log) {}
        void Update() override {
            GameObject::Destroy(&GetGameObject());
            // Asked right after Destroy, while the component's own method is still running: the
            // object has to stay alive until the frame ends, or the rest of this method would use
            // a dead object.
            _log->push_back(IsAlive() ? "alive after Destroy" : "dead at once");
        }
        void LateUpdate() override { _log->push_back("LateUpdate still runs"); }
        void OnDisable() override { _log->push_back("OnDisable"); }
        void OnDestroy() override { _log->push_back("OnDestroy"); }

    private:
        Log* _log;
    };
    auto* go = GameObject::Create("Doomed");
    go->AddComponent<SelfDestroyer>(&log);
    // Taken before the frame because the raw pointer can't tell whether its object is gone, while
    // the Ref turns false and gives nullptr.
    Ref<GameObject> ref(go);
    driver.Frame();
    EXPECT_EQ(log, (Log{"alive after Destroy", "LateUpdate still runs", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    // Going through a dead Ref throws instead of following a stale pointer.
    EXPECT_THROW(ref->Name(), std::logic_error);
}

TEST_F(LifecycleTest, DestroyImmediateOfNeverActiveObjectSkipsOnDestroy) {
    auto* go = GameObject::Create("Never");
    go->SetActive(false);
    auto* child = GameObject::Create("Child", go);
    child->AddComponent<StateRecorder>(&log, "c");
    // Points at a component of the child, not at the destroyed root, so it also shows that
    // destruction reaches down through the hierarchy.
    Ref<StateRecorder> handle(child->GetComponent<StateRecorder>());
    GameObject::DestroyImmediate(go);
    // OnDestroy is paired with Awake: a component that never awoke gets neither OnDisable nor
    // OnDestroy.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* go = GameObject::Create("A");
    auto* a = go->AddComponent<StateRecorder>(&log, "a");
    go->AddComponent<StateRecorder>(&log, "b");
    log.clear();
    GameObject::Destroy(a); // outside a frame: at once
    EXPECT_EQ(log, (Log{"a:OnDisable", "a:OnDestroy"}));
    // The destroyed component has already left the object's list, so just "b" remains.
    EXPECT_EQ(go->GetComponents<StateRecorder>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    // Adds a Recorder to its own object from inside Update, so the component list grows while the
    // frame is running.
    class Spawner : public Component {
    public:
        explicit Spawner(Log* log) : _log(log) {}
        void Update() override {
            if (!_done) GetGameObject().AddComponent<Recorder>(_log, "late");
            _done = true;
        }

    private:
        Log* _log;
        // Limits the spawning to the first Update; otherwise each frame would add another
        // Recorder.
        bool _done = false;
    };
    GameObject::Create("S")->AddComponent<Spawner>(&log);
    driver.Frame();
    // Awake and OnEnable run inside AddComponent, but the newcomer is left out of this frame's
    // LateUpdate, which comes after the Update that added it.
    EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable"})); // no per-frame calls before Start
    log.clear();
    driver.Frame();
    // The first entry alone is compared, as the frame's other calls follow it.
    EXPECT_EQ(log.front(), "late:Start");
}

TEST_F(LifecycleTest, ErrorInACallbackIsLoggedAndTheFrameGoesOn) {
    class Thrower : public Component {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<LogMessage> messages;
    // Handlers get a message even while output is switched off, so the test can read the error
    // without printing it.
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { messages.push_back(m); });
    Debug::SetOutputEnabled(false);
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("R")->AddComponent<Recorder>(&log, "r");
    driver.Frame();
    // Put back before the assertions, because a failing ASSERT returns from the test at once and
    // would leave output off for later tests.
    Debug::SetOutputEnabled(true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Type, LogType::Exception);
    EXPECT_NE(messages[0].Text.find("boom"), std::string::npos);
    EXPECT_FALSE(messages[0].StackTrace.empty());
    // The thrower was created first, yet the recorder's Update still ran. A search is enough here,
    // since the order of the other calls doesn't matter.
    EXPECT_NE(std::find(log.begin(), log.end(), "r:Update"), log.end());
}

// ---- callback declaration -----------------------------------------------------------------

namespace {
class BaseWithEnable : public Component {
public:
    void OnEnable() override {}
};
// Overrides no callback itself, so OnEnable must count as implemented but not as its own.
class DerivedPlain : public BaseWithEnable {
public:
    void Custom() {}
};
class DerivedOwnUpdate : public BaseWithEnable {
public:
    void Update() override {}
};
// The override is private, to show that detection doesn't depend on access: CbStart still appears
// in both masks.
class DerivedPrivateStart : public BaseWithEnable {
private:
    void Start() override {}
};
} // namespace

TEST(ComponentTypeInfo, TellsDeclaredOwnFromInheritedCallbacks) {
    // Both masks are bit sets of callbacks: implemented takes in those inherited from a base below
    // Component, own just those the class declares. DerivedOwnUpdate, for example, has CbOnEnable
    // and CbUpdate in the first and CbUpdate alone in the second.
    struct Case {
        ComponentTypeInfo info;
        std::uint32_t implemented;
        std::uint32_t own;
    };
    const Case cases[] = {
        {MakeComponentTypeInfo<BaseWithEnable>(), CbOnEnable, CbOnEnable},
        {MakeComponentTypeInfo<DerivedPlain>(), CbOnEnable, 0},
        {MakeComponentTypeInfo<DerivedOwnUpdate>(), CbOnEnable | CbUpdate, CbUpdate},
        {MakeComponentTypeInfo<DerivedPrivateStart>(), CbOnEnable | CbStart, CbStart},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.info.Implemented, c.implemented) << c.info.Name;
        EXPECT_EQ(c.info.DeclaredOwn, c.own) << c.info.Name;
    }
    // Matched as a substring, so a namespace around the class name does no harm.
    EXPECT_NE(MakeComponentTypeInfo<DerivedPlain>().Name.find("DerivedPlain"), std::string::npos);
}

// ---- finding ------------------------------------------------------------------------------

TEST_F(LifecycleTest, FindsComponentsInChildrenWithOrWithoutInactiveOnes) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", root);
    auto* bb = GameObject::Create("BB", b);
    a->AddComponent<StateRecorder>(&log, "a");
    bb->AddComponent<StateRecorder>(&log, "bb");
    // BB's own flag stays on, but it is inactive through B. The plain search therefore counts "a"
    // alone, and passing true adds "bb".
    b->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<StateRecorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<StateRecorder>(true).size(), 2u);
    // The path is relative to the object searched from and leaves out its name, whereas Path()
    // starts at the root. Find also reaches inactive objects.
    EXPECT_EQ(root->Find("B/BB"), bb);
    EXPECT_EQ(root->Find("B/Missing"), nullptr);
    // The search upward begins with the object itself, so BB's own component is the answer.
    EXPECT_EQ(bb->GetComponentInParent<StateRecorder>(), bb->GetComponent<StateRecorder>());
    EXPECT_EQ(bb->Path(), "Root/B/BB");
}

TEST_F(LifecycleTest, SiblingIndexOrdersChildren) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", root);
    auto* c = GameObject::Create("C", root);
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Children(), (std::vector<GameObject*>{c, a, b}));
    a->SetAsLastSibling();
    EXPECT_EQ(root->Children(), (std::vector<GameObject*>{c, b, a}));
    EXPECT_EQ(b->SiblingIndex(), 1);
    // Moving the root under its own child would close a loop in the hierarchy, so it is refused.
    EXPECT_THROW(root->SetParent(a), std::invalid_argument);
}

TEST_F(LifecycleTest, WorldPoseSurvivesReparenting) {
    auto* parent = GameObject::Create("P");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* go = GameObject::Create("Go");
    go->GetTransform().SetPosition({12, 4, 0});
    // With true the world pose is kept and the local one recomputed: x is (12 - 10) / 2 = 1 and y
    // is 4 / 2 = 2.
    go->SetParent(parent, true);
    EXPECT_NEAR(go->GetTransform().Position().x, 12, 1e-4);
    EXPECT_NEAR(go->GetTransform().LocalPosition().x, 1, 1e-4);
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 2, 1e-4);
    // With false the local values are kept instead, so local x = 1 becomes world x = 1 once there
    // is no parent.
    go->SetParent(nullptr, false);
    EXPECT_NEAR(go->GetTransform().Position().x, 1, 1e-4);
}

TEST_F(LifecycleTest, FindsObjectsAcrossLoadedScenes) {
    auto* ui = GameObject::Create("UI");
    auto* panel = GameObject::Create("Panel", ui);
    panel->SetTag("Player");
    panel->AddComponent<StateRecorder>(&log, "p");
    auto* kept = GameObject::Create("Kept");
    kept->AddComponent<StateRecorder>(&log, "k");
    GameObject::DontDestroyOnLoad(kept);
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<StateRecorder>(&log, "h");
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindInScenes("UI/Panel"), panel);
    // A bare name matches below the roots too: Panel is a child of UI.
    EXPECT_EQ(GameObject::FindInScenes("Panel"), panel);
    // Lookup by path skips inactive objects, unlike Find on an object.
    EXPECT_EQ(GameObject::FindInScenes("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), panel);
    EXPECT_EQ(GameObject::FindObjectsOfType<StateRecorder>().size(), 2u); // persistent one included
    EXPECT_EQ(GameObject::FindObjectsOfType<StateRecorder>(true).size(), 3u);
    EXPECT_EQ(GameObject::FindObjectOfType<StateRecorder>(), panel->GetComponent<StateRecorder>());
}

namespace {
class Greeter : public Component {
public:
    void Hello() { ++hellos; }
    void Add(int n) { total += n; }
    int hellos = 0;
    int total = 0;
};
// Adds nothing of its own, so calls by name on it can succeed only through what is registered for
// Greeter.
class LoudGreeter : public Greeter {};
} // namespace

TEST_F(LifecycleTest, MethodsAreCalledByNameOnTheClassAndItsSubclasses) {
    Methods::Register<Greeter>("Hello", &Greeter::Hello);
    Methods::Register<Greeter, int>("Add", &Greeter::Add);
    auto* g = GameObject::Create("G")->AddComponent<LoudGreeter>();
    EXPECT_TRUE(Methods::Invoke(*g, "Hello"));
    EXPECT_TRUE(Methods::Invoke(*g, "Add", 5));
    // An unknown name, or a component outside the registered class as below, gives false rather
    // than an exception, so callers must check the result.
    EXPECT_FALSE(Methods::Invoke(*g, "Missing"));
    auto* other = GameObject::Create("O")->AddComponent<StateRecorder>(&log, "o");
    EXPECT_FALSE(Methods::Invoke(*other, "Hello"));
    EXPECT_EQ(g->hellos, 1);
    EXPECT_EQ(g->total, 5);
}
