/*
 * Checks the contract container and the factory that hands out contracts per target. The container
 * tests register contracts under a type, wait for them with ResolveAsync or ResolveStream, and
 * watch what disposing a handle or the whole container changes. The factory tests need a Runtime,
 * because their targets are game objects whose destruction also ends what was tied to the
 * contract. CBase is the usual subject, CDerived stands for a subtype of it and COther for an
 * unrelated type.
 */
#include "common/Container.h"
#include "common/App.h"
#include "common/ContractExtension.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace Quillon::Common;
using namespace Engine;

namespace {
class CBase : public Contract<CBase> {
public:
    CONTRACT_OUTPUT("A value for tests")
    ObservableValue<int> Value{0};
    // Counts Initialize calls, so the factory test can tell one contract fetched several times
    // from several contracts built.
    int initialized = 0;
    void Initialize() override { ++initialized; }
};
// Derives from CBase rather than from Contract directly, so it is a CBase with a typeid of its
// own. The lookup tests depend on that difference.
class CDerived : public CBase {};
class COther : public Contract<COther> {};

std::shared_ptr<CBase> MakeBase() {
    return std::make_shared<CBase>();
}
} // namespace

TEST(Container, WaitersWakeInSubscriptionOrderInsideRegister) {
    Container c;
    std::vector<std::string> log;
    auto first =
        c.ResolveAsync<CBase>().Subscribe([&](const std::shared_ptr<CBase>&) { log.push_back("first"); });
    auto second =
        c.ResolveAsync<CBase>().Subscribe([&](const std::shared_ptr<CBase>&) { log.push_back("second"); });
    // No Runtime exists in this test, so no frame could wake the waiters later: both must run
    // before Register returns, which the last log entry shows.
    auto contract = MakeBase();
    auto handle = c.Register(contract);
    log.push_back("Register returned");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "Register returned"}));
    // Subscribing after registration completes within the subscribe call.
    bool completed = false;
    auto late = c.ResolveAsync<CBase>().Subscribe(
        [&](const std::shared_ptr<CBase>& got) { EXPECT_EQ(got, contract); }, [&] { completed = true; });
    EXPECT_TRUE(completed);
}

TEST(Container, RegisterUnregisterAndRegisterAgain) {
    Container c;
    auto contract = MakeBase();
    auto handle = c.Register(contract);
    EXPECT_EQ(c.Resolve<CBase>(), contract);
    handle.Dispose();
    EXPECT_EQ(c.Resolve<CBase>(), nullptr);
    std::shared_ptr<CBase> woken;
    // The key is free again here, so this waiter stays pending until the second Register.
    auto waiter = c.ResolveAsync<CBase>().Subscribe([&](const std::shared_ptr<CBase>& got) { woken = got; });
    EXPECT_EQ(woken, nullptr);
    auto again = c.Register(contract);
    EXPECT_EQ(woken, contract);
    // The old handle and the new registration share both contract and key. A handle that simply
    // removed its key would throw out the new registration here.
    handle.Dispose(); // a second dispose of the old handle does nothing
    EXPECT_EQ(c.Resolve<CBase>(), contract);
}

TEST(Container, TwoKeyRuleAndItsMessage) {
    Container c;
    auto contract = MakeBase();
    auto handle = c.Register(contract);
    try {
        (void)c.Register(MakeBase());
        FAIL() << "a second contract under a taken key must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Current type CBase of contract is exists in container");
    }
    // COther is a free key, so this refusal comes from the contract already being registered. The
    // message names the key that was asked for, not the CBase key the contract holds.
    try {
        (void)c.Register(contract, &typeid(COther)); // the same object under a second key
        FAIL() << "one contract under two keys must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Current type COther of contract is exists in container");
    }
    // Both refused calls leave the container as it was, with the one entry from the first
    // Register.
    EXPECT_EQ(c.Count(), 1u);
}

TEST(Container, ExactKeyLookupVersusIsALookup) {
    Container c;
    std::shared_ptr<CBase> woken;
    auto waiter = c.ResolveAsync<CBase>().Subscribe([&](const std::shared_ptr<CBase>& got) { woken = got; });
    auto derived = std::make_shared<CDerived>();
    // Resolve compares the key exactly and so misses the derived contract, while a waiter takes
    // whatever is a CBase and wakes.
    auto handle = c.Register(derived); // under CDerived
    EXPECT_EQ(c.Resolve<CBase>(), nullptr);
    EXPECT_EQ(c.Resolve<CDerived>(), derived);
    EXPECT_EQ(woken, derived);
    // A mismatched explicit key yields a contract that is not a T: a cast error.
    Container d;
    // An entry is found under COther but holds a CBase, so Resolve throws instead of returning
    // null as it does for an absent key.
    auto wrong = d.Register(MakeBase(), &typeid(COther));
    EXPECT_THROW(d.Resolve<COther>(), std::bad_cast);
}

TEST(Container, ArgumentErrorsNameTheParameter) {
    Container c;
    struct Case {
        std::function<void()> call;
        std::string parameter;
    };
    // Each call passes null for one argument, and the error text must be exactly that parameter's
    // name. The casts choose the overload, since a bare nullptr would fit several pointer types.
    const Case cases[] = {
        {[&] { (void)c.Register(nullptr); }, "contract"},
        {[&] { (void)c.Register(MakeBase(), nullptr); }, "type"},
        {[&] { (void)c.RegisterLocal(nullptr, &typeid(CBase)); }, "contract"},
        {[] { (void)CBase::Get(static_cast<const Component*>(nullptr), ""); }, "component"},
        {[] { (void)CBase::Get(static_cast<const GameObject*>(nullptr), ""); }, "gameObject"},
        {[] { (void)CBase::Get(static_cast<const void*>(nullptr), ""); }, "obj"},
        {[] { (void)CBase::TryGet(static_cast<const void*>(nullptr), ""); }, "obj"},
    };
    for (const auto& k : cases) {
        try {
            k.call();
            ADD_FAILURE() << "no error for " << k.parameter;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), k.parameter);
        }
    }
}

TEST(Container, DisposeForgetsEverythingAndStaysOpen) {
    Container c;
    auto handle = c.Register(MakeBase());
    c.Dispose();
    EXPECT_EQ(c.Resolve<CBase>(), nullptr);
    std::shared_ptr<CBase> woken;
    auto waiter = c.ResolveAsync<CBase>().Subscribe([&](const std::shared_ptr<CBase>& got) { woken = got; });
    // Registering under the same key works although the first handle was never disposed, so
    // Dispose has freed the keys too.
    auto again = c.Register(MakeBase());
    EXPECT_NE(woken, nullptr);
}

TEST(Container, ResolveStreamYieldsCurrentAndEveryLaterMatch) {
    Container c;
    auto first = MakeBase();
    auto h1 = c.Register(first);
    std::vector<std::shared_ptr<CBase>> seen;
    auto sub =
        c.ResolveStream<CBase>().Subscribe([&](const std::shared_ptr<CBase>& got) { seen.push_back(got); });
    // Removing the first contract neither ends the stream nor takes back what was delivered. Of
    // the three registrations, COther is filtered out because it is not a CBase.
    h1.Dispose();
    auto derived = std::make_shared<CDerived>();
    auto h2 = c.Register(derived);
    auto h3 = c.Register(std::make_shared<COther>());
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<CBase>>{first, derived}));
}

TEST(ContractFactory, OneContractPerTargetAndIdentifier) {
    Runtime rt;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* comp = a->AddComponent<App>();
    auto x = CBase::Get(a, "");
    EXPECT_EQ(CBase::Get(a, ""), x);
    EXPECT_EQ(ContractExtension::Get<CBase>(comp), x); // component and its object agree
    EXPECT_NE(CBase::Get(b, ""), x);
    EXPECT_NE(CBase::Get(a, "other"), x);
    EXPECT_EQ(x->initialized, 1);
    EXPECT_EQ(x->TargetObject(), a);
    EXPECT_EQ(CBase::TryGet(a, "missing"), nullptr);
    auto sub = x->GetSub<COther>("");
    EXPECT_EQ(sub->TargetObject(), a);
    EXPECT_EQ(ContractExtension::TryGet<COther>(a), sub);
    // Contracts() is static and already holds B's contract and the one under "other", so the check
    // compares sizes instead of expecting a fixed number.
    const auto before = CBase::Contracts().size();
    x->Dispose();
    EXPECT_EQ(CBase::Contracts().size(), before - 1);
}

TEST(ContractFactory, AddToTiesADisposableToTheTargetsLifetime) {
    Runtime rt;
    auto* go = GameObject::Create("Owner");
    auto contract = CBase::Get(go, "lifetime");
    int disposed = 0;
    (void)IDisposableExtension::AddTo(Subscription::FromAction([&] { ++disposed; }), contract.get());
    EXPECT_EQ(disposed, 0);
    // The count is read right after Destroy with no frame in between, so the disposal has to
    // happen within this call.
    GameObject::Destroy(go);
    EXPECT_EQ(disposed, 1);
    // Not a scene object (or no contract): disposed at once.
    int plain = 0;
    // Static storage keeps this address from being reused by another object, which matters because
    // the address serves as the contract's target.
    static int anything;
    (void)IDisposableExtension::AddTo(Subscription::FromAction([&] { ++plain; }),
                                      CBase::Get(&anything, "").get());
    (void)IDisposableExtension::AddTo(Subscription::FromAction([&] { ++plain; }), nullptr);
    EXPECT_EQ(plain, 2);
}

TEST(Scenario, RunsForEveryValue) {
    struct Count : Scenario<int> {
        int total = 0;
        void Run(int v) override { total += v; }
    };
    Signal<int> source;
    auto scenario = std::make_shared<Count>();
    // One scenario object serves both values, so its total carries over: 2 + 3 = 5.
    auto sub = SubscribeScenario<int>(source.AsStream(), scenario);
    source.Execute(2);
    source.Execute(3);
    EXPECT_EQ(scenario->total, 5);
}
