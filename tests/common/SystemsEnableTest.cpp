#include "common/BaseSystem.h"
#include "common/Container.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Quillon::Common;
using namespace Engine;

namespace {
using Log = std::vector<std::string>;

class CGo : public Contract<CGo> {};
class LevelInfo : public BaseInfo<LevelInfo> {};
class CharactersInfo : public BaseInfo<CharactersInfo> {};

// Shaped like the game's two-class systems: it overrides the callback of one class only and
// must build warning-free (-Woverloaded-virtual) without a using-declaration.
class CharacterControls : public BaseSystem<CharactersInfo, LevelInfo> {
public:
    Log* log = nullptr;
    Container* gate = nullptr;
    Awaitable<> OnSystemEnable() override {
        if (gate) co_await gate->ResolveAsync<CGo>();
    }
    void OnInfoRegistered(CharactersInfo* info) override {
        if (info->Name() == "Bad") throw std::runtime_error("cannot take this one");
        log->push_back("character " + info->Name());
    }
};

class BarPanel : public BaseSystem<CharactersInfo, LevelInfo> {
public:
    Log* log = nullptr;
    void OnInfoRegistered(LevelInfo* info) override { log->push_back("level " + info->Name()); }
    void OnInfoRemoved(CharactersInfo* info) override { log->push_back("gone " + info->Name()); }
};

template <class S>
S* Make(Log& log, Container* gate = nullptr) {
    auto* go = GameObject::Create("Systems");
    go->SetActive(false);
    auto* s = go->AddComponent<S>();
    s->log = &log;
    if constexpr (requires { s->gate; }) s->gate = gate;
    return s;
}
} // namespace

// Each live info reaches a system once per enable, and nothing reaches it while disabled,
// however enables, disables and a late enable step interleave; one callback's error is logged
// and the others (and the system's registry subscriptions) go on.
TEST(SystemEnable, EachInfoOncePerEnableAndNothingWhileDisabled) {
    struct Case {
        const char* name;
        std::vector<const char*> infos; // characters registered before the system starts
        // Drives the system; `open` registers the contract its enable step waits for.
        std::function<void(GameObject& systems, const std::function<void()>& open)> run;
        Log expected;
        bool initialized;
    };
    const Case cases[] = {
        {"re-enabled while its enable step is pending",
         {"A", "B"},
         [](GameObject& s, const std::function<void()>& open) {
             s.SetActive(true);
             s.SetActive(false);
             s.SetActive(true);
             open();
         },
         {"character A", "character B"},
         true},
        {"disabled before its enable step completes",
         {"A"},
         [](GameObject& s, const std::function<void()>& open) {
             s.SetActive(true);
             s.SetActive(false);
             open();
         },
         {},
         false},
        {"disabled, then enabled again after the step completed",
         {"A"},
         [](GameObject& s, const std::function<void()>& open) {
             s.SetActive(true);
             s.SetActive(false);
             open();
             s.SetActive(true);
         },
         {"character A"},
         true},
        {"a callback throws during the replay",
         {"Bad", "A"},
         [](GameObject& s, const std::function<void()>& open) {
             open();
             s.SetActive(true);
             GameObject::Create("Later")->AddComponent<CharactersInfo>();
         },
         {"character A", "character Later"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        Container gate;
        Log log;
        for (const char* name : c.infos)
            GameObject::Create(name)->AddComponent<CharactersInfo>();
        auto* system = Make<CharacterControls>(log, &gate);
        Subscription opened;
        Debug::SetOutputEnabled(false);
        c.run(system->GetGameObject(), [&] { opened = gate.Register(std::make_shared<CGo>()); });
        Debug::SetOutputEnabled(true);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(system->Initialized().Value(), c.initialized);
    }
}

// A two-class system that overrides one class's callbacks gets only those.
TEST(SystemEnable, OverridingOneClassLeavesTheOtherSilent) {
    Runtime rt;
    Log log;
    auto* character = GameObject::Create("C")->AddComponent<CharactersInfo>();
    GameObject::Create("L")->AddComponent<LevelInfo>();
    auto* system = Make<BarPanel>(log);
    system->GetGameObject().SetActive(true);
    GameObject::Create("L2")->AddComponent<LevelInfo>();
    character->GetGameObject().SetActive(false);
    EXPECT_EQ(log, (Log{"level L", "level L2", "gone C"}));
}
