/*
 * Checks how components derived from BaseInfo enter and leave the Infos registry, and how
 * Singleton finds or makes that registry. Activating an object runs the component's OnInfoEnable,
 * which may finish at once, wait or fail; on success the component joins the list of its class and
 * NewInfoAdded fires, and deactivating it takes it out and fires InfoRemoved. The tests drive this
 * through SetActive and AddComponent and run no frames, so registration has to happen within those
 * calls.
 */
#include "common/BaseInfo.h"
#include "common/Container.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace Quillon::Common;
using namespace Engine;

namespace {
// An empty contract; its arrival in the container is what releases WaitingInfo.
class CReady : public Contract<CReady> {};

class LevelInfo : public BaseInfo<LevelInfo> {
public:
    int created = 0;
    void OnCreate() override { ++created; }
};
class QuestionInfo : public BaseInfo<QuestionInfo> {};

// Registers only once a contract arrives.
class WaitingInfo : public BaseInfo<WaitingInfo> {
public:
    // Has to be set while the object is inactive, since OnInfoEnable dereferences it as soon as
    // the object is switched on.
    Container* container = nullptr;
    Awaitable<> OnInfoEnable() override { co_await container->ResolveAsync<CReady>(); }
};

class FailingInfo : public BaseInfo<FailingInfo> {
public:
    Awaitable<> OnInfoEnable() override {
        throw std::runtime_error("cannot start");
        // Never reached, but it makes the function a coroutine, so the exception goes through the
        // promise instead of straight out of the call.
        co_return;
    }
};

// Overrides two methods that BaseInfo reports as prohibited. OnEnable still calls the base
// version, so the normal enabling goes ahead.
class RudeInfo : public BaseInfo<RudeInfo> {
public:
    void Update() override {}
    void OnEnable() override { BaseInfo<RudeInfo>::OnEnable(); }
};

struct Signals {
    std::vector<std::string> log;
    // Declared after log and therefore destroyed before it; the callbacks added here append to log
    // through this object's address.
    SubscriptionBag bag;
    explicit Signals(Infos* infos) {
        bag.Add(infos->NewInfoAdded.Subscribe(
            [this](const InfoData& d) { log.push_back("added " + d.Info->Name()); }));
        bag.Add(infos->InfoRemoved.Subscribe(
            [this](const InfoData& d) { log.push_back("removed " + d.Info->Name()); }));
    }
};

std::vector<std::string> Names(InfoList<LevelInfo> list) {
    std::vector<std::string> out;
    for (LevelInfo* i : list)
        out.push_back(i->Name());
    return out;
}
} // namespace

class InfosTest : public ::testing::Test {
protected:
    Runtime rt;
    HeadlessDriver driver{rt, 0.1};
    // Needs rt to be running, so it comes after it.
    Infos* infos = Singleton<Infos>::Instance();
};

TEST_F(InfosTest, SynchronousEnableRegistersWithinTheEnableStep) {
    Signals s(infos);
    auto* go = GameObject::Create("A");
    // Switched off before the component is added, so that the SetActive(true) below is the one
    // step that enables it.
    go->SetActive(false);
    auto* info = go->AddComponent<LevelInfo>();
    go->SetActive(true);
    EXPECT_EQ(s.log, (std::vector<std::string>{"added A"}));
    EXPECT_TRUE(info->IsRegistered());
    EXPECT_EQ(info->created, 1);
}

TEST_F(InfosTest, RegistrationWaitsForTheAsynchronousEnableAndDisableCancelsIt) {
    Container container;
    Signals s(infos);
    auto* go = GameObject::Create("W");
    go->SetActive(false);
    auto* info = go->AddComponent<WaitingInfo>();
    info->container = &container;
    go->SetActive(true);
    EXPECT_TRUE(s.log.empty());
    go->SetActive(false); // before the contract comes: never registered, no signal
    auto handle = container.Register(std::make_shared<CReady>());
    EXPECT_TRUE(s.log.empty());
    // Takes the contract away again, so the next activation has to wait as well. The single "added
    // W" at the end shows that the cancelled wait did not come back to register too.
    handle.Dispose();
    go->SetActive(true);
    handle = container.Register(std::make_shared<CReady>());
    EXPECT_EQ(s.log, (std::vector<std::string>{"added W"}));
}

TEST_F(InfosTest, OrderFollowsRegistrationAndReEnableMovesToTheEnd) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* c = GameObject::Create("C");
    for (auto* go : {a, b, c})
        go->AddComponent<LevelInfo>();
    // Fetched once and compared again after the change, which works because the list is a live
    // view and not a snapshot.
    auto list = LevelInfo::GetAllInfos();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
    // Switching off takes A out of the list and switching on appends it, giving B, C, A.
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(InfosTest, ListsAreLiveAndSeparatePerClass) {
    // A class without infos still has a list, and the address check below shows that later
    // registrations go into this same one.
    InfoLinkedList& empty = infos->GetInfosOfType(std::type_index(typeid(QuestionInfo)));
    EXPECT_TRUE(empty.empty());
    Signals s(infos);
    auto* q = GameObject::Create("Q");
    q->AddComponent<QuestionInfo>();
    auto* l = GameObject::Create("L");
    l->AddComponent<LevelInfo>();
    EXPECT_EQ(&infos->GetInfosOfType(std::type_index(typeid(QuestionInfo))), &empty);
    EXPECT_EQ(empty.size(), 1u);
    std::vector<std::type_index> removedTypes;
    auto sub = infos->InfoRemoved.Subscribe([&](const InfoData& d) { removedTypes.push_back(d.Type); });
    q->SetActive(false);
    // The signal names the class of the removed info, and the LevelInfo list keeps its entry.
    EXPECT_EQ(removedTypes, (std::vector<std::type_index>{std::type_index(typeid(QuestionInfo))}));
    EXPECT_EQ(LevelInfo::GetAllInfos().size(), 1u);
    // Removing an info that is not registered does nothing.
    InfoNode none;
    // The node decides here, not the pointer: this info is in the list, yet an empty node leaves
    // the size at 1.
    infos->RemoveInfo<LevelInfo>(l->GetComponent<LevelInfo>(), none);
    EXPECT_EQ(LevelInfo::GetAllInfos().size(), 1u);
}

TEST_F(InfosTest, FailingEnableIsLoggedAndNotRegistered) {
    std::vector<LogMessage> errors;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { errors.push_back(m); });
    // Keeps the expected error out of the test output; subscribers still receive the message.
    Debug::SetOutputEnabled(false);
    GameObject::Create("F")->AddComponent<FailingInfo>();
    Debug::SetOutputEnabled(true);
    EXPECT_TRUE(FailingInfo::GetAllInfos().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Text.find("cannot start"), std::string::npos);
}

TEST_F(InfosTest, ProhibitedMethodsAreReported) {
    std::vector<std::string> errors;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Error) errors.push_back(m.Text);
    });
    Debug::SetOutputEnabled(false);
    GameObject::Create("R")->AddComponent<RudeInfo>();
    // LevelInfo overrides only OnCreate, so it must add no report.
    GameObject::Create("L")->AddComponent<LevelInfo>();
    Debug::SetOutputEnabled(true);
    // One message per method, with OnEnable ahead of Update although the class declares them the
    // other way round.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "[BaseInfo]: Prohibited method declared! BaseInfo = (anonymous namespace).RudeInfo; "
                  "methodName = OnEnable",
                  "[BaseInfo]: Prohibited method declared! BaseInfo = (anonymous namespace).RudeInfo; "
                  "methodName = Update",
              }));
}

TEST(Singleton, UsesAnExistingInstanceAndWarnsAfterShutdown) {
    std::vector<std::string> warnings;
    // Subscribed before the Runtime exists, so the warning given after Shutdown is caught as well.
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Warning) warnings.push_back(m.Text);
    });
    {
        Runtime rt;
        auto* placed = GameObject::Create("Placed")->AddComponent<Infos>();
        // A component already in the scene is taken as the instance instead of making another.
        EXPECT_EQ(Singleton<Infos>::Instance(), placed);
        Debug::SetOutputEnabled(false);
        rt.Shutdown();
        // After shutdown the call returns null with a warning and does not create a new object.
        EXPECT_EQ(Singleton<Infos>::Instance(), nullptr);
        Debug::SetOutputEnabled(true);
    }
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"[Singleton] Instance 'Infos' already destroyed. Returning null."}));
    Runtime next; // a new run starts afresh
    // With none placed in this run, Singleton makes its own object, named after the type and kept
    // in a persistent scene.
    Infos* made = Singleton<Infos>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Quillon.Common.Infos (Singleton)");
    EXPECT_TRUE(made->GetGameObject().GetScene()->IsPersistent());
}
