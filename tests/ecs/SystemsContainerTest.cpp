/*
 * Exercises the catalog that holds one system per class, switches systems in groups by tag and
 * lets callers wait until systems are initialized. The test systems take a chosen number of
 * seconds to enable, which opens a gap between being cataloged and being initialized. Waiting
 * tests start an awaiter, move time forward with the driver and check whether it is pending or
 * done on either side of that gap. Movement and Combat share the tag "fight", Combat and Hud share
 * "hud", so the two groups overlap in Combat.
 */
#include "EcsTestSupport.h"

#include <stdexcept>

using namespace Engine;
using namespace RxECS;

namespace EcsTest {

// A system whose enable step lasts `delay` seconds (set before it is enabled).
class TimedSystem : public OnEntitySystem {
public:
    double delay = 0;
    Awaitable<> OnSystemEnable() override {
        // With a delay of 0 the coroutine reaches its end without waiting.
        if (delay > 0) co_await Wait::Seconds{delay};
    }
};
class Movement : public TimedSystem {
public:
    SystemAnnotations Annotations() const override { return {SystemTags{"fight"}}; }
};
class Combat : public TimedSystem {
public:
    SystemAnnotations Annotations() const override { return {SystemTags{"fight", "hud"}}; }
};
class Hud : public TimedSystem {
public:
    SystemAnnotations Annotations() const override { return {SystemTags{"hud"}}; }
};

class SystemsContainerTest : public EcsFixture {
protected:
    // A system of class T, on its own scene object, whose enable step lasts `delay`.
    template <class T>
    T* AddSystem(double delay = 0, const std::string& name = "") {
        // Without a name the object is called after the system's class.
        auto* go = GameObject::Create(name.empty() ? Engine::Detail::DemangledName(typeid(T).name()) : name);
        // The object stays inactive until delay is set; otherwise the enable step could start with
        // the default of 0. SetActive(true) below then starts it.
        go->SetActive(false);
        auto* system = go->AddComponent<T>();
        system->delay = delay;
        go->SetActive(true);
        return system;
    }

    // The flags come back in the order of the arguments, so expected values can be read position
    // by position.
    static std::vector<bool> EnabledFlags(std::initializer_list<OnEntitySystem*> systems) {
        std::vector<bool> out;
        for (auto* s : systems)
            out.push_back(s->Enabled());
        return out;
    }
};

TEST_F(SystemsContainerTest, SystemsAreCatalogedByClassWhileTheyLive) {
    auto* movement = AddSystem<Movement>();
    auto* combat = AddSystem<Combat>();
    EXPECT_TRUE(Systems().CheckIfSystemCataloged<Movement>());
    EXPECT_TRUE(Systems().CheckIfSystemCataloged(typeid(Combat)));
    EXPECT_FALSE(Systems().CheckIfSystemCataloged<Hud>());
    EXPECT_EQ(Systems().GetSystem<Movement>(), movement);
    // The catalog lists systems in the order they were added.
    EXPECT_EQ(Systems().CatalogedSystems(), (std::vector<OnEntitySystem*>{movement, combat}));

    movement->SetEnabled(false); // switched off is still cataloged
    EXPECT_TRUE(Systems().CheckIfSystemCataloged<Movement>());
    GameObject::DestroyImmediate(&movement->GetGameObject());
    EXPECT_FALSE(Systems().CheckIfSystemCataloged<Movement>());
    EXPECT_EQ(Systems().CatalogedSystems(), std::vector<OnEntitySystem*>{combat});

    // An entry can also be taken out by class alone, without destroying the system.
    Systems().RemoveSystemFromCatalog(typeid(Combat));
    EXPECT_FALSE(Systems().CheckIfSystemCataloged<Combat>());
}

TEST_F(SystemsContainerTest, SecondSystemOfAClassIsRefusedAndItsEndLeavesTheFirst) {
    auto* first = AddSystem<Movement>(0, "First");
    auto* second = AddSystem<Movement>(0, "Second");
    EXPECT_EQ(log.Errors(),
              Texts{"[SystemsContainer]: Couldn't add system to catalog EcsTest::Movement -> Second! "
                    "Another instance of this system is already added."});
    EXPECT_EQ(Systems().GetSystem<Movement>(), first);

    // Both systems have the same class as key, so the end of the refused one must not take out the
    // entry that belongs to the first.
    GameObject::DestroyImmediate(&second->GetGameObject());
    EXPECT_EQ(Systems().GetSystem<Movement>(), first);
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_FALSE(Systems().CheckIfSystemCataloged<Movement>());
}

TEST_F(SystemsContainerTest, CatalogRefusesANullSystem) {
    try {
        // The class is valid, so the refusal can only be due to the null system.
        Systems().AddSystemToCatalog(nullptr, typeid(Movement));
        ADD_FAILURE() << "a null system was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "system");
    }
}

TEST_F(SystemsContainerTest, GroupsAreSwitchedByTagOrAllAtOnce) {
    auto* movement = AddSystem<Movement>();
    auto* combat = AddSystem<Combat>();
    auto* hud = AddSystem<Hud>();

    ESystems::DisableSystemsWithTag("fight");
    // Combat goes off with "fight" although it also carries "hud"; one matching tag is enough.
    EXPECT_EQ(EnabledFlags({movement, combat, hud}), (std::vector<bool>{false, false, true}));
    ESystems::EnableSystemsWithTag("hud");
    // Enabling "hud" brings Combat back and leaves Hud on, while Movement, which lacks that tag,
    // stays off.
    EXPECT_EQ(EnabledFlags({movement, combat, hud}), (std::vector<bool>{false, true, true}));
    // A tag that no system carries changes nothing.
    ESystems::DisableSystemsWithTag("nobody");
    EXPECT_EQ(EnabledFlags({movement, combat, hud}), (std::vector<bool>{false, true, true}));
    ESystems::DisableAllRegisteredSystems();
    EXPECT_EQ(EnabledFlags({movement, combat, hud}), (std::vector<bool>{false, false, false}));
    ESystems::EnableAllRegisteredSystems();
    EXPECT_EQ(EnabledFlags({movement, combat, hud}), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Systems().SystemsWithTag("hud"), (std::vector<OnEntitySystem*>{combat, hud}));
}

// Destroys the Movement system from its own disable step.
class Meddler : public OnEntitySystem {
public:
    // Sharing "fight" with Movement puts both in the group that is being switched when this
    // disable step runs.
    SystemAnnotations Annotations() const override { return {SystemTags{"fight"}}; }
    void OnSystemDisable() override {
        auto* systems = SystemsContainer::Instance();
        // This step may run when the container or Movement no longer exists, so both are checked
        // before anything is destroyed.
        if (auto* movement = systems ? systems->GetSystem<Movement>() : nullptr)
            GameObject::DestroyImmediate(&movement->GetGameObject());
    }
};

TEST_F(SystemsContainerTest, SwitchingAGroupSurvivesSystemsThatChangeTheCatalog) {
    // Added first, so that its turn comes before Movement's. Its disable step then removes
    // Movement in the middle of the switch, and Combat, last in line, must still be reached.
    GameObject::Create("Meddler")->AddComponent<Meddler>();
    AddSystem<Movement>();
    auto* combat = AddSystem<Combat>();
    Systems().DisableSystemsWithTag("fight"); // Movement is gone before its turn
    EXPECT_FALSE(combat->Enabled());
    EXPECT_FALSE(Systems().CheckIfSystemCataloged<Movement>());
}

TEST_F(SystemsContainerTest, AwaitingOneSystemFinishesWhenItIsInitialized) {
    auto* combat = AddSystem<Combat>(0.5);
    auto wait = ESystems::SystemInitialization<Combat>();
    // 0.4 s is short of Combat's 0.5 s, so the wait is still open; the next 0.15 s brings the
    // total to 0.55 s and closes it.
    driver.RunSeconds(0.4);
    EXPECT_TRUE(wait.IsPending());
    driver.RunSeconds(0.15);
    EXPECT_TRUE(combat->Initialized().Value());
    EXPECT_TRUE(wait.IsDone());

    // Already initialized: done at once.
    EXPECT_TRUE(ESystems::SystemInitialization<Combat>().IsDone());
}

TEST_F(SystemsContainerTest, AwaitingASystemGivesItOnePassOfTheMainLoopToAppear) {
    // Started while no Hud exists. The awaiter looks again after one pass of the main loop, so a
    // system added in the meantime is still found.
    auto wait = Systems().SystemInitializationAwaiter<Hud>();
    AddSystem<Hud>(0.1); // cataloged before the next frame
    driver.Frame();
    // Hud has been found by now, but its 0.1 s enable step is still running.
    EXPECT_TRUE(wait.IsPending());
    driver.RunSeconds(0.15);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_TRUE(log.Errors().empty());

    auto missing = Systems().SystemInitializationAwaiter<Movement>();
    EXPECT_TRUE(missing.IsPending());
    // Nothing turned up within the pass, so the wait ends with an error instead of staying open. A
    // finished wait therefore does not prove that the system exists.
    driver.Frame();
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(log.Errors(), Texts{"System EcsTest::Movement is not cataloged."});
}

TEST_F(SystemsContainerTest, AwaitingATagFinishesWhenEverySystemWithItIsInitialized) {
    AddSystem<Movement>(0.2);
    AddSystem<Combat>(0.5);
    AddSystem<Hud>(1.0); // not in the group
    auto fight = ESystems::SystemsWithTagInitialization("fight");
    // At 0.3 s Movement (0.2 s) is ready and Combat (0.5 s) is not, so the group is still pending.
    // At 0.55 s both are, while Hud, with 1.0 s, has no say.
    driver.RunSeconds(0.3);
    EXPECT_TRUE(fight.IsPending());
    driver.RunSeconds(0.25);
    EXPECT_TRUE(fight.IsDone());

    // Starts at 0.55 s and now includes Hud: still pending at 0.85 s, done at 1.05 s.
    auto all = ESystems::AllSystemsInitialization();
    driver.RunSeconds(0.3);
    EXPECT_TRUE(all.IsPending());
    driver.RunSeconds(0.2);
    EXPECT_TRUE(all.IsDone());
}

TEST_F(SystemsContainerTest, AwaitingATagNobodyCarriesFinishesAfterOnePass) {
    AddSystem<Hud>();
    auto wait = Systems().SystemsWithTagInitializationAwaiter("fight");
    EXPECT_TRUE(wait.IsPending());
    // An empty group also gets one pass for a system to appear, and then the wait ends.
    driver.Frame();
    EXPECT_TRUE(wait.IsDone());
}

TEST_F(SystemsContainerTest, SwitchedOffSystemIsAwaitedUntilItIsBackAndInitialized) {
    auto* combat = AddSystem<Combat>(0.1);
    driver.RunSeconds(0.2);
    EXPECT_TRUE(combat->Initialized().Value());
    combat->SetEnabled(false);
    // Combat was initialized before it was switched off, but that earlier result must not satisfy
    // a new wait.
    auto wait = Systems().SystemsWithTagInitializationAwaiter("hud");
    // Longer than the 0.1 s delay, which shows that a switched-off system makes no progress
    // towards being initialized.
    driver.RunSeconds(0.2);
    EXPECT_TRUE(wait.IsPending());
    // Enabling runs the 0.1 s step anew, and the 0.15 s that follow cover it.
    ESystems::EnableSystemsWithTag("hud");
    driver.RunSeconds(0.15);
    EXPECT_TRUE(wait.IsDone());
}

TEST_F(SystemsContainerTest, AwaitingASystemThatIsDestroyedEnds) {
    // The few frames run here are meant to stay far below 5 s, so the wait ends through the
    // destruction and not through initialization.
    auto* combat = AddSystem<Combat>(5.0);
    auto wait = Systems().SystemInitializationAwaiter<Combat>();
    driver.Frame();
    GameObject::Destroy(&combat->GetGameObject());
    // Destroy is not relied on to act within the call, as DestroyImmediate is; two frames leave
    // room for the removal and for the awaiter to notice it.
    driver.RunFrames(2);
    EXPECT_TRUE(wait.IsDone());
}

} // namespace EcsTest
