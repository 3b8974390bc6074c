/*
 * Drives info-fed systems and the per-frame update provider through enabling, disabling, arrivals
 * and frames, and compares the exact order of what they write to a string log. MakeSystem builds a
 * system on an inactive object, the test then activates it, and its enable step either runs
 * through at once or waits for a CGate in a container. Registering that contract resumes the step,
 * after which the infos already present are delivered. The provider tests count callbacks per
 * frame and follow the provider's life through a shutdown.
 */
#include "common/BaseSystem.h"
#include "common/Container.h"
#include "engine/core/Engine.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

using namespace Quillon::Common;
using namespace Engine;

namespace {
using Log = std::vector<std::string>;

// Carries no data; its registration in a container is the signal that resumes a waiting enable
// step.
class CGate : public Contract<CGate> {};

class LevelInfo : public BaseInfo<LevelInfo> {};
class CharactersInfo : public BaseInfo<CharactersInfo> {};
// Stays unregistered until its container holds a CGate, so a test can choose when the info
// appears. The pointer must be set before the object is activated, because the enable step
// dereferences it.
class GatedInfo : public BaseInfo<GatedInfo> {
public:
    Container* container = nullptr;
    Awaitable<> OnInfoEnable() override { co_await container->ResolveAsync<CGate>(); }
};

// Records what it is told; its enable step waits for CGate when a container is given.
template <class... Ts>
class Recording : public BaseSystem<Ts...> {
public:
    // Must be set before the enable step runs, since the callbacks write through it.
    Log* log = nullptr;
    Container* gate = nullptr;
    Awaitable<> OnSystemEnable() override {
        log->push_back("enable step");
        // Without a gate the coroutine does not suspend, so both entries land inside the
        // activating call. With one it stops between them until CGate is registered.
        if (gate) co_await gate->ResolveAsync<CGate>();
        log->push_back("enable step done");
    }
    void OnSystemDisable() override { log->push_back("system disable"); }
};

class LevelSystem : public Recording<LevelInfo> {
public:
    void OnInfoRegistered(LevelInfo* info) override { log->push_back("registered " + info->Name()); }
    void OnInfoRemoved(LevelInfo* info) override { log->push_back("removed " + info->Name()); }
};

// The order of the two classes in the base list matters: the replay test expects characters first
// because CharactersInfo is named first.
class FightSystem : public Recording<CharactersInfo, LevelInfo> {
public:
    void OnInfoRegistered(CharactersInfo* info) override { log->push_back("character " + info->Name()); }
    void OnInfoRegistered(LevelInfo* info) override { log->push_back("level " + info->Name()); }
};

class GatedSystem : public Recording<GatedInfo> {
public:
    void OnInfoRegistered(GatedInfo* info) override { log->push_back("registered " + info->Name()); }
    void OnInfoRemoved(GatedInfo* info) override { log->push_back("removed " + info->Name()); }
};

class TickingSystem : public Recording<LevelInfo>, public ISystemWithUpdate {
public:
    void OnUpdate(float, InfoList<LevelInfo> levels) override {
        log->push_back("update with " + std::to_string(levels.size()));
    }
};

// Declares Start, which the base class reports as prohibited. It derives from BaseSystem directly
// because its test needs neither a log nor a gate.
class RudeSystem : public BaseSystem<LevelInfo> {
public:
    void Start() override {}
};

// Hands back the system with its object still inactive, so the caller decides when the enable step
// starts. A null gate selects the synchronous path, a non-null one the waiting path.
template <class S>
S* MakeSystem(Log* log, Container* gate = nullptr) {
    auto* go = GameObject::Create("Systems");
    // Must come before AddComponent: on an active object the enable step would start inside that
    // call, while log is still null.
    go->SetActive(false);
    auto* s = go->AddComponent<S>();
    s->log = log;
    s->gate = gate;
    return s;
}
} // namespace

class SystemsTest : public ::testing::Test {
protected:
    // Declared before the runtime and therefore destroyed after it, as systems in the runtime keep
    // a pointer to this log.
    Log log;
    Runtime rt;
    HeadlessDriver driver{rt, 0.1};
    Container gate;
};

TEST_F(SystemsTest, RegisteredInfoIsDeliveredRightAfterAnAsynchronousEnableStep) {
    GameObject::Create("Level")->AddComponent<LevelInfo>();
    auto* system = MakeSystem<LevelSystem>(&log, &gate);
    system->GetGameObject().SetActive(true);
    // The level already exists, yet nothing is delivered while the enable step waits.
    EXPECT_EQ(log, (Log{"enable step"}));
    // The coroutine resumes inside Register; no frame is run before the delivery is checked.
    auto handle = gate.Register(std::make_shared<CGate>());
    EXPECT_EQ(log, (Log{"enable step", "enable step done", "registered Level"}));
    EXPECT_TRUE(system->Initialized().Value());
}

TEST_F(SystemsTest, SynchronousEnableStepDeliversDuringTheEnableBeforeSubscribing) {
    // Reads the listener count at the moment of delivery, which tells replay of existing infos (no
    // subscription yet) from arrival through the event.
    class Counting : public Recording<LevelInfo> {
    public:
        void OnInfoRegistered(LevelInfo* info) override {
            log->push_back("registered " + info->Name() + " with " +
                           std::to_string(InfosContainer()->NewInfoAdded.SubscriberCount()) + " listeners");
        }
    };
    GameObject::Create("Old")->AddComponent<LevelInfo>();
    auto* system = MakeSystem<Counting>(&log);
    system->GetGameObject().SetActive(true);
    EXPECT_EQ(log, (Log{"enable step", "enable step done", "registered Old with 0 listeners"}));
    // By now the system has subscribed, so this info comes through NewInfoAdded and the count
    // reads 1.
    GameObject::Create("New")->AddComponent<LevelInfo>();
    EXPECT_EQ(log.back(), "registered New with 1 listeners");
}

TEST_F(SystemsTest, InfoDisabledBeforeInitializationIsNeverDelivered) {
    auto* system = MakeSystem<LevelSystem>(&log, &gate);
    system->GetGameObject().SetActive(true);
    auto* level = GameObject::Create("Early");
    level->AddComponent<LevelInfo>(); // arrives while the system waits: deferred
    level->SetActive(false);          // leaves before initialization: the deferral goes with it
    auto handle = gate.Register(std::make_shared<CGate>());
    EXPECT_EQ(log, (Log{"enable step", "enable step done"}));
}

TEST_F(SystemsTest, RemovalBeforeInitializationIsDropped) {
    // Separate from the fixture's gate, so that the info can be registered while the system's own
    // enable step is still waiting.
    Container infoGate;
    GatedInfo* info = nullptr;
    {
        auto* go = GameObject::Create("Gated");
        go->SetActive(false);
        info = go->AddComponent<GatedInfo>();
        info->container = &infoGate;
        go->SetActive(true);
    }
    auto infoReady = infoGate.Register(std::make_shared<CGate>()); // the info registers now
    auto* system = MakeSystem<GatedSystem>(&log, &gate);
    system->GetGameObject().SetActive(true); // deferred offer, still waiting
    // The system has not delivered this info yet, so neither "registered Gated" nor "removed
    // Gated" may show up once the gate opens.
    info->GetGameObject().SetActive(false);  // removed while not initialized
    auto handle = gate.Register(std::make_shared<CGate>());
    EXPECT_EQ(log, (Log{"enable step", "enable step done"}));
}

TEST_F(SystemsTest, InactiveInfosAreNotDelivered) {
    auto* parent = GameObject::Create("Parent");
    auto* level = GameObject::Create("Hidden", parent);
    level->AddComponent<LevelInfo>();
    parent->SetActive(false); // the info leaves the registry
    parent->SetActive(true);  // and comes back
    // At this point the info is registered again; the parent is deactivated below while the system
    // waits, so initialization finds nothing to deliver.
    auto* system = MakeSystem<LevelSystem>(&log, &gate);
    system->GetGameObject().SetActive(true);
    parent->SetActive(false);
    auto handle = gate.Register(std::make_shared<CGate>());
    EXPECT_EQ(log, (Log{"enable step", "enable step done"}));
}

TEST_F(SystemsTest, ReplayDeliversFirstClassBeforeTheSecondEitherWay) {
    // With false the enable step finishes inside SetActive and the later Register changes nothing;
    // with true it finishes inside Register. Both passes must give the same log.
    for (bool gated : {false, true}) {
        Log local;
        // A fresh runtime per pass keeps the first pass's objects out of the second, which would
        // otherwise replay L1, C1, L2 and C2 twice.
        Runtime r;
        Container g;
        // Creation alternates between the classes on purpose. The expected C1, C2, L1, L2 shows
        // that replay groups by class in base-list order and keeps creation order within a class.
        GameObject::Create("L1")->AddComponent<LevelInfo>();
        GameObject::Create("C1")->AddComponent<CharactersInfo>();
        GameObject::Create("L2")->AddComponent<LevelInfo>();
        GameObject::Create("C2")->AddComponent<CharactersInfo>();
        auto* system = MakeSystem<FightSystem>(&local, gated ? &g : nullptr);
        system->GetGameObject().SetActive(true);
        auto handle = g.Register(std::make_shared<CGate>());
        EXPECT_EQ(local, (Log{"enable step", "enable step done", "character C1", "character C2", "level L1",
                              "level L2"}))
            << (gated ? "asynchronous" : "synchronous");
    }
}

TEST_F(SystemsTest, RemovalAndReEnableReplay) {
    auto* level = GameObject::Create("Level");
    level->AddComponent<LevelInfo>();
    auto* system = MakeSystem<LevelSystem>(&log);
    system->GetGameObject().SetActive(true);
    level->SetActive(false);
    system->GetGameObject().SetActive(false);
    level->SetActive(true); // not heard: the system is disabled
    system->GetGameObject().SetActive(true);
    // The second "registered Level" comes from the replay at re-enabling. No entry stands between
    // "system disable" and the second "enable step", which shows that the level's return went
    // unheard.
    EXPECT_EQ(log, (Log{"enable step", "enable step done", "registered Level", "removed Level",
                        "system disable", "enable step", "enable step done", "registered Level"}));
}

TEST_F(SystemsTest, PerFrameCallbacksDoNotFollowEnableAndDisable) {
    GameObject::Create("Level")->AddComponent<LevelInfo>();
    auto* system = MakeSystem<TickingSystem>(&log);
    system->GetGameObject().SetActive(true);
    // Drops the enable entries; the clear after the deactivation likewise drops the first frame's
    // update and "system disable", leaving just the last frame to compare.
    log.clear();
    driver.Frame();
    system->GetGameObject().SetActive(false);
    log.clear();
    driver.Frame(); // disabled, but initialized: still ticks
    EXPECT_EQ(log, (Log{"update with 1"}));
}

TEST_F(SystemsTest, ProhibitedMethodIsReported) {
    std::vector<std::string> errors;
    // Messages still reach subscribers while output is switched off, so the error can be checked
    // without printing it.
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Error) errors.push_back(m.Text);
    });
    Debug::SetOutputEnabled(false);
    GameObject::Create("Rude")->AddComponent<RudeSystem>();
    Debug::SetOutputEnabled(true);
    EXPECT_EQ(errors, (std::vector<std::string>{"[BaseSystem]: Prohibited method declared! BaseSystem = "
                                                "(anonymous namespace).RudeSystem; methodName = Start"}));
}

TEST_F(SystemsTest, ErrorOfFirstClassArrivalIsLoggedAndRegistrationGoesOn) {
    class Throwing : public Recording<LevelInfo> {
    public:
        void OnInfoRegistered(LevelInfo*) override { throw std::runtime_error("handler failed"); }
    };
    auto* system = MakeSystem<Throwing>(&log);
    system->GetGameObject().SetActive(true);
    int heard = 0;
    // Subscribed after the system's own listener, so a count of 1 shows that the exception thrown
    // by the handler did not stop the notification from going on.
    auto after = Singleton<Infos>::Instance()->NewInfoAdded.Subscribe([&](const InfoData&) { ++heard; });
    Debug::SetOutputEnabled(false);
    auto* level = GameObject::Create("L")->AddComponent<LevelInfo>();
    Debug::SetOutputEnabled(true);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(level->IsRegistered());
}

// ---- update provider ------------------------------------------------------------------------

namespace {
// Writes its name on each provider update, which makes call order and repeated calls visible.
// Subscribe makes the inherited subscription callable from a test, at a moment the test chooses.
class Ticker : public UpdatableBehaviour {
public:
    Log* log = nullptr;
    std::string name;
    void Subscribe() { SubscribeUpdate(); }
    void OnProviderUpdate(float) override { log->push_back(name); }
    void OnProviderFixedUpdate() override {}
    void OnProviderLateUpdate() override {}
};
} // namespace

TEST_F(SystemsTest, ProviderCallsEachSubscriberOnceInOrder) {
    auto* a = GameObject::Create("A")->AddComponent<Ticker>();
    auto* b = GameObject::Create("B")->AddComponent<Ticker>();
    a->log = b->log = &log;
    a->name = "a";
    b->name = "b";
    a->Subscribe();
    b->Subscribe();
    a->Subscribe(); // an equal callback is not added twice
    driver.Frame();
    EXPECT_EQ(log, (Log{"a", "b"}));
    // Three Subscribe calls leave two entries: the second one for a was recognised as equal, and a
    // keeps its place before b.
    EXPECT_EQ(UpdateProvider::Instance()->UpdateCount(), 2u);
    // No explicit unsubscribe follows; destroying the object is enough to keep a out of the next
    // frame.
    GameObject::Destroy(&a->GetGameObject());
    log.clear();
    driver.Frame();
    EXPECT_EQ(log, (Log{"b"}));
}

TEST_F(SystemsTest, ProviderPlacedByHandIsUsedWithAnError) {
    std::vector<std::string> errors;
    // Takes messages of every type, so the empty expectation rules out warnings as well as errors.
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { errors.push_back(m.Text); });
    for (bool development : {false, true}) {
        // Each pass needs a runtime without a provider, or Instance could return one left from the
        // pass before instead of the placed one.
        Runtime local;
        errors.clear();
        Vellum::Utils::VellumLog::SetDevelopmentOutput(development);
        Debug::SetOutputEnabled(false);
        auto* placed = GameObject::Create("Manual")->AddComponent<UpdateProvider>();
        EXPECT_EQ(UpdateProvider::Instance(), placed);
        EXPECT_TRUE(UpdateProvider::IsAlive());
        Vellum::Utils::VellumLog::SetDevelopmentOutput(false);
        Debug::SetOutputEnabled(true);
        // The framework's log is gated off as shipped; the development output shows the line.
        EXPECT_EQ(errors, development ? std::vector<std::string>{"Dont create UpdateProvider manually"}
                                      : std::vector<std::string>{});
    }
}

// Uses no fixture because it shuts the runtime down itself.
TEST(UpdateProviderShutdown, TearDownDoesNotCreateAProvider) {
    Runtime rt;
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    t->Subscribe();
    UpdateProvider* provider = UpdateProvider::Instance();
    // Becomes false when the provider is destroyed, which the raw pointer could not tell.
    Ref<UpdateProvider> ref(provider);
    rt.Shutdown(); // quitting: the provider is no longer alive, unsubscribing does nothing
    EXPECT_FALSE(UpdateProvider::IsAlive());
    EXPECT_FALSE(ref);
    // Unsubscribing the ticker during shutdown must not bring a new provider to life.
    EXPECT_EQ(GameObject::FindObjectOfType<UpdateProvider>(true), nullptr);
}
