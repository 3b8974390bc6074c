/*
 * Checks how entity systems take, report and drop entities, wait for an enable step of their own,
 * and log bad declarations. Small systems defined beside the tests write what they are told into
 * text lists; a test changes components or activity, drives frames where needed and compares the
 * whole list, so order and duplicates count too. Many reports carry the frame phase kept by the
 * fixture, which tells a late-step report from one at the end of a frame. Component changes show
 * after a driven frame, while deactivating an entity or disabling a system acts immediately.
 */
#include "EcsTestSupport.h"

#include <chrono>
#include <stdexcept>

using namespace Engine;
using namespace RxECS;

namespace EcsTest {

// Reports every entity entering ("+name") and leaving ("-name") its set, with the frame phase.
class ReportingSystem : public OnEntitySystem {
public:
    Texts reports;
    // Points at the fixture's live phase text, so a report reads the phase of its own moment.
    // While null, reports have no suffix: "+E" rather than "+E@late".
    const std::string* phase = nullptr;

    void OnEntityRegistered(Entity& entity) override { reports.push_back("+" + entity.Name() + Where()); }
    void OnEntityUnregistered(Entity& entity) override { reports.push_back("-" + entity.Name() + Where()); }

private:
    std::string Where() const { return phase ? "@" + *phase : ""; }
};

// Takes entities with A enabled and B not enabled.
class WithAWithoutB : public ReportingSystem {
public:
    SystemAnnotations Annotations() const override {
        return {OnEntitiesWithComponents<A>{}, OnEntitiesWithoutComponents<B>{}};
    }
};

class EntitySystemTest : public EcsFixture {
protected:
    // Hands over the phase only after AddComponent returns, so whatever the system reports while
    // being added has no phase suffix. Expected texts such as "+First" depend on this order.
    template <class TSystem>
    TSystem* AddSystem(const std::string& name = "Systems") {
        auto* system = GameObject::Create(name)->AddComponent<TSystem>();
        system->phase = &phase;
        return system;
    }
};

TEST_F(EntitySystemTest, FilterFollowsRequiredAndExcludedComponentsInTheLateStep) {
    auto* system = AddSystem<WithAWithoutB>();
    auto* entity = MakeEntity<A, B>("E");
    // Of the three objects only E suits in the first frame: OnlyB lacks A, and AB still has B
    // enabled.
    entity->DisableComponent<B>();
    MakeEntity<B>("OnlyB");
    MakeEntity<A, B>("AB");
    driver.Frame();
    EXPECT_EQ(system->reports, Texts{"+E@late"});
    EXPECT_EQ(Names(system->AffectedEntities()), Texts{"E"});

    system->reports.clear();
    entity->EnableComponent<B>();
    EXPECT_TRUE(system->reports.empty()); // only once the late step publishes it
    driver.Frame();
    EXPECT_EQ(system->reports, Texts{"-E@late"});
    EXPECT_TRUE(system->AffectedEntities().empty());

    system->reports.clear();
    entity->DisableComponent<B>();
    driver.Frame();
    EXPECT_EQ(system->reports, Texts{"+E@late"});
    EXPECT_EQ(Names(system->AffectedEntities()), Texts{"E"});
}

TEST_F(EntitySystemTest, EntitiesEnterAndLeaveAsComponentsAreAddedAndRemoved) {
    auto* system = AddSystem<WithAWithoutB>();
    auto* entity = MakeEntity<C>("E");
    driver.Frame();
    EXPECT_TRUE(system->reports.empty());

    entity->AddEComponent<A>();
    driver.Frame();
    EXPECT_EQ(system->reports, Texts{"+E@late"});

    system->reports.clear();
    entity->GetGameObject().AddComponent<B>(); // added to the object directly
    driver.Frame();
    EXPECT_EQ(system->reports, Texts{"-E@late"});

    system->reports.clear();
    // The destroyer acts in its next Update, so setting the target after AddComponent is early
    // enough. B dies after the render hook has run, and losing the excluded component lets E in,
    // hence "+" with "@render" and not "@late".
    entity->GetGameObject().AddComponent<Destroyer>()->target = entity->EComponent<B>();
    driver.Frame(); // B goes at the end of this frame
    EXPECT_EQ(system->reports, Texts{"+E@render"});

    system->reports.clear();
    // The earlier destroyer is still on the object but has cleared its target, so only this one
    // acts. Losing the required A takes E out.
    entity->GetGameObject().AddComponent<Destroyer>()->target = entity->EComponent<A>();
    driver.Frame();
    EXPECT_EQ(system->reports, Texts{"-E@render"});
    EXPECT_TRUE(system->AffectedEntities().empty());
}

TEST_F(EntitySystemTest, RegistrationAndUnregistrationAreReportedAtOnce) {
    auto* system = AddSystem<WithAWithoutB>();
    auto* entity = MakeEntity<A>("E");
    driver.Frame();
    system->reports.clear();

    entity->GetGameObject().SetActive(false);
    EXPECT_EQ(system->reports, Texts{"-E@render"}); // between frames: no new phase
    entity->GetGameObject().SetActive(true);        // its published components still suit
    EXPECT_EQ(system->reports, (Texts{"-E@render", "+E@render"}));

    system->reports.clear();
    auto* later = MakeEntity<A>("Later");
    driver.Frame();
    GameObject::DestroyImmediate(&later->GetGameObject());
    // Destroys just the Entity component, not its scene object as in the line above; that alone
    // must count as leaving.
    GameObject::DestroyImmediate(entity);
    EXPECT_EQ(system->reports, (Texts{"+Later@late", "-Later@render", "-E@render"}));
    EXPECT_TRUE(system->AffectedEntities().empty());
}

TEST_F(EntitySystemTest, EnabledSystemTakesTheSuitedRegisteredEntitiesInOrder) {
    MakeEntity<A>("First");
    MakeEntity<A, B>("Excluded");
    MakeEntity<A>("Second");
    driver.Frame();
    // The system is added after the frame that registered the entities, so it has to take them
    // from those already registered instead of waiting for a late step.
    auto* system = AddSystem<WithAWithoutB>();
    EXPECT_TRUE(system->Initialized().Value());               // its own enable step completes at once
    EXPECT_EQ(system->reports, (Texts{"+First", "+Second"})); // reported inside AddComponent
    EXPECT_EQ(Names(system->AffectedEntities()), (Texts{"First", "Second"}));

    system->reports.clear();
    system->SetEnabled(false); // entities are dropped without reports
    EXPECT_TRUE(system->AffectedEntities().empty());
    EXPECT_FALSE(system->Initialized().Value());
    EXPECT_TRUE(system->reports.empty());
    system->SetEnabled(true);
    EXPECT_EQ(system->reports, (Texts{"+First@render", "+Second@render"}));
}

// Takes entities with A; its own enable step lasts half a second.
class SlowSystem : public ReportingSystem {
public:
    // Starts and completions are counted apart, so an abandoned start shows up as started 2,
    // finished 1.
    int started = 0;
    int finished = 0;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    Texts disables;

    SystemAnnotations Annotations() const override { return {OnEntitiesWithComponents<A>{}}; }
    // Suspends for half a second of driven time. Until it returns the system is uninitialized and
    // takes no entities, and the line after the wait is not reached if the system is disabled
    // meanwhile.
    Awaitable<> OnSystemEnable() override {
        ++started;
        co_await Wait::Seconds{0.5};
        ++finished;
    }
    void OnSystemDisable() override { disables.push_back(std::to_string(AffectedEntities().size())); }
    void OnSystemUpdate() override { ++updates; }
    void OnSystemFixedUpdate() override { ++fixedUpdates; }
    void OnSystemLateUpdate() override { ++lateUpdates; }
};

TEST_F(EntitySystemTest, SystemTakesEntitiesOnlyAfterItsOwnEnableStep) {
    MakeEntity<A>("E");
    auto* system = AddSystem<SlowSystem>();
    // 0.4 s falls short of the 0.5 s wait; the further 0.15 s below brings the total to 0.55 s,
    // past it.
    driver.RunSeconds(0.4);
    EXPECT_FALSE(system->Initialized().Value());
    EXPECT_TRUE(system->AffectedEntities().empty());
    EXPECT_EQ(system->updates + system->fixedUpdates + system->lateUpdates, 0); // per-frame steps wait too

    driver.RunSeconds(0.15);
    EXPECT_TRUE(system->Initialized().Value());
    EXPECT_EQ(Names(system->AffectedEntities()), Texts{"E"});
    // Taken as a baseline, because steps may already have run between the end of the enable step
    // and this point.
    const int updates = system->updates, fixed = system->fixedUpdates, late = system->lateUpdates;
    driver.RunSeconds(0.1);
    // 0.1 s at 60 frames per second is 6 frames, each with one update and one late update.
    EXPECT_EQ(system->updates - updates, 6);
    EXPECT_EQ(system->lateUpdates - late, 6);
    // Fixed steps keep their own pace: 5 in 0.1 s means one every 0.02 s, not one per frame.
    EXPECT_EQ(system->fixedUpdates - fixed, 5);

    system->SetEnabled(false);
    EXPECT_EQ(system->disables, Texts{"0"}); // entities are already dropped when it hears of it
}

TEST_F(EntitySystemTest, DisablingBeforeTheEnableStepCompletesTakesNothingAndReenablingStartsOver) {
    MakeEntity<A>("E");
    auto* system = AddSystem<SlowSystem>();
    driver.RunSeconds(0.1);
    system->SetEnabled(false);
    driver.RunSeconds(0.1);
    system->SetEnabled(true); // a second start at 0.2 s; the first would have ended at 0.5 s
    EXPECT_EQ(system->started, 2);
    // Brings the time to about 0.55 s, past the end of the first start but short of the second
    // one's at 0.7 s. Had the first wait survived, finished would be 1 here.
    driver.RunSeconds(0.35);
    EXPECT_FALSE(system->Initialized().Value());
    EXPECT_TRUE(system->reports.empty());
    EXPECT_EQ(system->finished, 0); // the abandoned start was ended with the system's disable

    driver.RunSeconds(0.2);
    EXPECT_TRUE(system->Initialized().Value());
    EXPECT_EQ(system->finished, 1);
    EXPECT_EQ(system->reports, Texts{"+E@early"}); // resumed with the frame's routines
}

class FailingSystem : public ReportingSystem {
public:
    SystemAnnotations Annotations() const override { return {OnEntitiesWithComponents<A>{}}; }
    // Waits a frame before throwing, so the error arises when the step is resumed by the driver
    // and not inside AddComponent.
    Awaitable<> OnSystemEnable() override {
        co_await Wait::NextFrame{};
        throw std::runtime_error("no data for the system");
    }
};

TEST_F(EntitySystemTest, FailingEnableStepIsLoggedAndTheSystemStaysUninitialized) {
    MakeEntity<A>("E");
    auto* system = AddSystem<FailingSystem>();
    driver.RunFrames(3);
    EXPECT_FALSE(system->Initialized().Value());
    EXPECT_TRUE(system->reports.empty());
    // The text is the exception's type name followed by its message. A single entry after three
    // frames also shows that the step is not tried again.
    EXPECT_EQ(log.Exceptions(), Texts{"std::runtime_error: no data for the system"});
}

// Reports the A components of the entities with A enabled.
class ASystem : public OnComponentSystem<A> {
public:
    Texts reports;
    void OnEntityRegistered(Entity& entity) override { reports.push_back("entity+" + entity.Name()); }
    void OnEntityUnregistered(Entity& entity) override { reports.push_back("entity-" + entity.Name()); }
    void OnComponentRegistered(A& component) override {
        // The "(dead)" mark would appear if the component were already destroyed when its callback
        // ran, so the expected texts without it also check the timing.
        reports.push_back("A+" + component.Name() + (component.IsAlive() ? "" : " (dead)"));
    }
    void OnComponentUnregistered(A& component) override {
        reports.push_back("A-" + component.Name() + (component.IsAlive() ? "" : " (dead)"));
    }
};

TEST_F(EntitySystemTest, ComponentSystemReportsTheComponentsOfItsEntities) {
    auto* system = GameObject::Create("Systems")->AddComponent<ASystem>();
    // ASystem declares no annotations of its own; the requirement for A comes from its base class.
    EXPECT_EQ(system->RequiredComponents(), std::vector<std::type_index>{Type<A>()});
    auto* first = MakeEntity<A>("First");
    auto* second = MakeEntity<A, B>("Second");
    MakeEntity<B>("NoA");
    driver.Frame();
    // The entity callback comes before the one for its component, and one entity is finished
    // before the next begins.
    EXPECT_EQ(system->reports, (Texts{"entity+First", "A+First", "entity+Second", "A+Second"}));
    EXPECT_EQ(system->AffectedComponents(),
              (std::vector<A*>{first->EComponent<A>(), second->EComponent<A>()}));

    system->reports.clear();
    first->DisableComponent<A>();
    driver.Frame();
    EXPECT_EQ(system->reports, (Texts{"entity-First", "A-First"}));
    EXPECT_EQ(system->AffectedComponents(), std::vector<A*>{second->EComponent<A>()});

    system->reports.clear();
    second->GetGameObject().AddComponent<Destroyer>()->target = second->EComponent<A>();
    driver.Frame();
    EXPECT_EQ(system->reports, (Texts{"entity-Second", "A-Second"})); // reported while it still exists
    EXPECT_TRUE(system->AffectedComponents().empty());

    // The list is empty at this point, so First must be taken again for the check after the
    // disable to mean anything.
    first->EnableComponent<A>();
    driver.Frame();
    system->SetEnabled(false);
    EXPECT_TRUE(system->AffectedComponents().empty());
}

// Keeps one subscription per taken entity.
class BindingSystem : public OnComponentSystem<A> {
public:
    Texts ended;
    void OnEntityRegistered(Entity& entity) override {
        const std::string name = entity.Name();
        // The name is copied into the action, which runs when the entity leaves and so need not
        // read the entity then. The system is captured by pointer and must still exist at that
        // time.
        AddToEntityDisposable(entity, Subscription::FromAction([this, name] { ended.push_back(name); }));
    }
};

TEST_F(EntitySystemTest, EntityDisposablesEndWhenTheEntityLeaves) {
    auto* system = GameObject::Create("Systems")->AddComponent<BindingSystem>();
    auto* first = MakeEntity<A>("First");
    auto* second = MakeEntity<A>("Second");
    auto* stranger = MakeEntity<B>("Stranger");
    driver.Frame();
    EXPECT_TRUE(system->ended.empty());

    first->DisableComponent<A>();
    driver.Frame();
    EXPECT_EQ(system->ended, Texts{"First"});

    // Tied to an entity the system does not hold: it has no owner, so it ends at once.
    system->AddToEntityDisposable(*stranger,
                                  Subscription::FromAction([system] { system->ended.push_back("stray"); }));
    // No frame is driven in between, so the action ran during the call itself.
    EXPECT_EQ(system->ended, (Texts{"First", "stray"}));

    // The free form hands the subscription back.
    auto extra = SystemsEntityDisposableExtension::AddToEntityDisposable(
        Subscription::FromAction([system] { system->ended.push_back("extra"); }), system, second);
    EXPECT_TRUE(static_cast<bool>(extra));
    // Disabling drops the held entities and ends what is tied to them; the two subscriptions of
    // Second end in the order they were added.
    system->SetEnabled(false);
    EXPECT_EQ(system->ended, (Texts{"First", "stray", "Second", "extra"}));
}

TEST_F(EntitySystemTest, EntityDisposableExtensionRefusesMissingArguments) {
    auto* system = GameObject::Create("Systems")->AddComponent<BindingSystem>();
    auto* entity = MakeEntity<A>("E");
    // A do-nothing action still makes a non-empty subscription, so the cases for system and entity
    // do not fail on the disposable instead.
    auto action = [] { return Subscription::FromAction([] {}); };
    // Each case leaves out one argument, and its parameter text is the whole exception message
    // expected.
    struct Case {
        Subscription disposable;
        OnEntitySystem* system;
        Entity* entity;
        std::string parameter;
    };
    const Case cases[] = {
        {Subscription(), system, entity, "disposable"},
        {action(), nullptr, entity, "system"},
        {action(), system, nullptr, "entity"},
    };
    for (const auto& c : cases) {
        try {
            (void)SystemsEntityDisposableExtension::AddToEntityDisposable(c.disposable, c.system, c.entity);
            ADD_FAILURE() << "accepted a missing " << c.parameter;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.parameter);
        }
    }
}

// Overrides the engine's own callbacks instead of the system hooks. This is logged while the
// component is being added, with one error per method and no frame needed.
class DeclaresCallbacks : public OnEntitySystem {
public:
    void Update() override {}
    void OnDisable() override {}
};

TEST_F(EntitySystemTest, SystemDeclaringEngineCallbacksIsReported) {
    GameObject::Create("Systems")->AddComponent<DeclaresCallbacks>();
    EXPECT_EQ(
        log.Errors(),
        (Texts{
            "[EntitySystem]: Prohibited method declared! System = EcsTest::DeclaresCallbacks; methodName = "
            "OnDisable",
            "[EntitySystem]: Prohibited method declared! System = EcsTest::DeclaresCallbacks; methodName = "
            "Update"}));
}

class Present : public OnEntitySystem {};
class Absent : public OnEntitySystem {};
class NeedsOthers : public OnEntitySystem {
public:
    // Absent is named twice, yet the test expects one error for it: repeated requirements are
    // merged, and Present, which is there, stays silent.
    SystemAnnotations Annotations() const override {
        return {RequireAnotherSystems<Present, Absent>{}, RequireAnotherSystems<Absent>{}};
    }
};

TEST_F(EntitySystemTest, MissingRequiredSystemIsReportedAtFirstStart) {
    auto* go = GameObject::Create("Systems");
    go->AddComponent<NeedsOthers>();
    go->AddComponent<Present>(); // only needs to be there by the first start
    // Present was missing when NeedsOthers was added, but nothing is checked before the first
    // frame, so the order of adding does not matter.
    EXPECT_TRUE(log.Errors().empty());
    driver.Frame();
    EXPECT_EQ(log.Errors(),
              Texts{"[EntitySystem]: Messing required system! EntitySystem = EcsTest::NeedsOthers; "
                    "requiredSystem = EcsTest::Absent"});
}

class Annotated : public OnEntitySystem {
public:
    SystemAnnotations Annotations() const override {
        return {
            OnEntitiesWithComponents<A, B>{}, OnEntitiesWithComponents<B>{}, OnEntitiesWithoutComponents<C>{},
            SystemTags{"fight", "ui"},        SystemTags{"fight"},           SystemExecutionOrder{10}};
    }
    std::vector<std::type_index> AdditionalRequiredComponents() const override {
        return {typeid(A), typeid(C)};
    }
    std::vector<std::type_index> AdditionalExcludedComponents() const override { return {typeid(C)}; }
};

TEST_F(EntitySystemTest, AnnotationsAndAdditionalComponentsCountEachClassOnce) {
    auto* system = GameObject::Create("Systems")->AddComponent<Annotated>();
    // A and B come from the annotations and C from the additional list, in order of first mention.
    // C is also excluded, so the two lists are gathered independently; no entity is created here,
    // only the lists are read.
    EXPECT_EQ(system->RequiredComponents(), (std::vector<std::type_index>{Type<A>(), Type<B>(), Type<C>()}));
    EXPECT_EQ(system->ExcludedComponents(), std::vector<std::type_index>{Type<C>()});
    EXPECT_EQ(system->Tags(), (std::vector<std::string>{"fight", "ui"}));
}

TEST(SystemExecutionOrderTest, OrderIsClampedAndOffset) {
    // Orders are limited to -50..50 and then shifted by 200: 100 becomes 50 and gives 250, -70
    // becomes -50 and gives 150, while 7 is in range and gives 207.
    const std::pair<int, int> cases[] = {{100, 250}, {-70, 150}, {0, 200}, {50, 250}, {-50, 150}, {7, 207}};
    for (auto [order, expected] : cases)
        EXPECT_EQ(SystemExecutionOrder(order).ExecutionOrder(), expected) << order;
    // Keeps the calculation usable in constant expressions; the build breaks if it stops being so.
    static_assert(SystemExecutionOrder(100).ExecutionOrder() == 250);
}

} // namespace EcsTest
