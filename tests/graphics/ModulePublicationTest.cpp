#include "common/ModulePublication.h"
#include "common/App.h"
#include "engine/core/Engine.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Preferences.h"
#include "graphics/QualityManager.h"
#include "graphics/ShadersWarmUp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using namespace Vellum::GameGraphics;
using Quillon::Common::Modules;

// A module manager's contract is published while the manager lives and leaves with it: once
// the component is destroyed nothing can reach it through its contract.
TEST(ModulePublication, ManagersWithdrawTheirContractWhenDestroyed) {
    struct Case {
        const char* name;
        std::function<Component*(GameObject&)> add;
        std::function<bool()> registered;
        std::function<const void*()> published; // what the contract points at; null if nothing
    };
    const Case cases[] = {
        {"QualityManager", [](GameObject& go) -> Component* { return go.AddComponent<QualityManager>(); },
         [] { return Modules::All().Resolve<CQM>() != nullptr; },
         [] {
             auto& c = Quillon::Common::Contract<CQM>::Contracts();
             auto* value = c.empty() ? nullptr : c.front()->QualityManager.Value();
             return value ? dynamic_cast<const void*>(value) : nullptr;
         }},
        {"MShadersWarmUpHelper",
         [](GameObject& go) -> Component* { return go.AddComponent<MShadersWarmUpHelper>(); },
         [] { return Modules::All().Resolve<CShadersWarmUpHelper>() != nullptr; }, [] { return nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        Preferences::SetStore(std::make_unique<MemoryPreferenceStore>());
        auto* go = GameObject::Create("Manager");
        Component* manager = c.add(*go);
        EXPECT_TRUE(c.registered());
        if (c.published()) EXPECT_EQ(c.published(), dynamic_cast<const void*>(manager));
        GameObject::DestroyImmediate(go);
        EXPECT_FALSE(c.registered());
        EXPECT_EQ(c.published(), nullptr);
    }
}

// Publishing twice registers once; a second manager of the same contract class does not
// throw or replace the first; withdrawing clears what Publish filled in.
TEST(ModulePublication, PublishIsIdempotentAndWithdrawClears) {
    Runtime rt;
    auto contract = std::make_shared<CQM>();
    auto other = std::make_shared<CQM>();
    std::vector<bool> fills;
    {
        Quillon::Common::ModulePublication first;
        first.Publish(Modules::All(), contract, [&](bool on) { fills.push_back(on); });
        first.Publish(Modules::All(), contract, [&](bool on) { fills.push_back(on); });
        EXPECT_EQ(Modules::All().Resolve<CQM>(), contract);
        Quillon::Common::ModulePublication second;
        Debug::SetOutputEnabled(false);
        second.Publish(Modules::All(), other, nullptr);
        Debug::SetOutputEnabled(true);
        EXPECT_FALSE(second.IsRegistered());
        EXPECT_EQ(Modules::All().Resolve<CQM>(), contract);
        first.Withdraw();
        EXPECT_EQ(Modules::All().Resolve<CQM>(), nullptr);
        first.Withdraw();
    }
    EXPECT_EQ(fills, (std::vector<bool>{true, false}));
}
