#include "common/App.h"
#include "common/BaseInfo.h"
#include "common/Contract.h"
#include "common/ContractExtension.h"
#include "common/Infos.h"
#include "engine/core/Engine.h"
#include "messaging/Broadcaster.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quillon::Common;
using namespace Engine;
using Vellum::Utils::Broadcaster;
using Vellum::Utils::EventListener;
using Vellum::Utils::EventParams;

namespace {
class CTarget : public Contract<CTarget> {};
class CModule : public Contract<CModule> {};
class RunInfo : public BaseInfo<RunInfo> {};

class Hearer : public Component {
public:
    int* heard = nullptr;
    void OnLoadingFinished(EventParams) { ++*heard; }
};
} // namespace

// A scene object made where a destroyed one lived gets its own contract, never the old one's
// (whose target is gone, so anything tied to it would end at once).
TEST(ContractFactory, RecycledAddressGetsAFreshContract) {
    Runtime rt;
    SubscriptionBag keep;
    for (int attempt = 0; attempt < 50; ++attempt) {
        auto* a = GameObject::Create("A");
        auto first = CTarget::Get(a, "");
        GameObject::DestroyImmediate(a);
        rt.FlushGraveyard();
        auto* b = GameObject::Create("B");
        auto second = CTarget::Get(b, "");
        ASSERT_NE(second, first) << "attempt " << attempt;
        ASSERT_EQ(second->TargetObject(), b);
        int ended = 0;
        IDisposableExtension::AddTo(Subscription::FromAction([&] { ++ended; }), second.get()).AddTo(keep);
        EXPECT_EQ(ended, 0) << "tied to a live object, it must not end at once";
        GameObject::DestroyImmediate(b);
        EXPECT_EQ(ended, 1);
        rt.FlushGraveyard();
    }
    // The destroyed objects' contracts are gone from the list.
    (void)CTarget::TryGet(static_cast<const void*>(&rt), "");
    EXPECT_TRUE(CTarget::Contracts().empty());
}

// Everything process-wide that a run fills — the two containers, the contract lists, the
// broadcaster, the info registry — starts empty in the next runtime of the same process.
TEST(RunLifetime, SecondRuntimeStartsClean) {
    int heard = 0;
    SubscriptionBag handles;
    {
        Runtime first;
        auto* go = GameObject::Create("Managers");
        auto module = Contract<CModule>::Get(go, "");
        handles.Add(Modules::All().Register(module));
        handles.Add(App::Common().Register(CTarget::Get(go, "")));
        GameObject::Create("Info")->AddComponent<RunInfo>();
        auto* hearer = go->AddComponent<Hearer>();
        hearer->heard = &heard;
        Broadcaster::Instance().AddListener(-1, EventListener::Of<&Hearer::OnLoadingFinished>(hearer));
        Broadcaster::Instance().AddListener(
            -2, EventListener::Make(nullptr, "Test", "Count", [&](EventParams) { ++heard; }));
        ASSERT_EQ(Singleton<Infos>::Instance()->GetInfosOfType<RunInfo>().size(), 1u);
        Broadcaster::Instance().Invoke(-1);
        ASSERT_EQ(heard, 1);
    }
    Runtime second;
    EXPECT_EQ(Modules::All().Count(), 0u);
    EXPECT_EQ(App::Common().Count(), 0u);
    EXPECT_EQ(Modules::All().Resolve<CModule>(), nullptr);
    EXPECT_TRUE(Contract<CModule>::Contracts().empty());
    EXPECT_TRUE(CTarget::Contracts().empty());
    EXPECT_EQ(Singleton<Infos>::Instance()->GetInfosOfType<RunInfo>().size(), 0u);
    Broadcaster::Instance().Invoke(-1);
    Broadcaster::Instance().Invoke(-2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Broadcaster::Instance().ListenerCount(-1), 0);
    handles.Clear(); // handles of the first run's registrations are harmless now
    // The new run registers afresh.
    auto fresh = Contract<CModule>::Get(GameObject::Create("Managers"), "");
    auto handle = Modules::All().Register(fresh);
    EXPECT_EQ(Modules::All().Resolve<CModule>(), fresh);
}
