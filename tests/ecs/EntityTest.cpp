/*
 * Exercises how an entity collects the components of its scene object, publishes the set of
 * enabled ones and is announced by the entities container. The tests build scene objects, change
 * components directly or through the entity, step the engine with driver.Frame(), and then compare
 * the published set with the recorded announcements. Registration and removal take effect inside
 * the call that causes them, while a switched component shows up in the published set only after a
 * frame. Events are recorded only once Listen() has run, so a test that checks them calls it
 * before making its entity.
 */
#include "EcsTestSupport.h"

using namespace Engine;
using namespace RxECS;

namespace EcsTest {

class EntityTest : public EcsFixture {
protected:
    // "reg:E", "upd:E", "unreg:E" for every announcement of the container.
    Texts events;
    // Declared after events and therefore destroyed before it: the handlers write into events
    // through this, so the list has to outlive them.
    SubscriptionBag subscriptions;

    // Update texts also carry the value of phase at the moment of the announcement, as in
    // "upd:E@late", so a test can pin down when in the frame it was sent.
    void Listen() {
        subscriptions.Add(Entities().EntityRegistered().Subscribe(
            [this](Entity* e) { events.push_back("reg:" + e->Name()); }));
        subscriptions.Add(Entities().EntityRegistrationUpdated().Subscribe(
            [this](Entity* e) { events.push_back("upd:" + e->Name() + "@" + phase); }));
        subscriptions.Add(Entities().EntityUnregistered().Subscribe(
            [this](Entity* e) { events.push_back("unreg:" + e->Name()); }));
    }
};

TEST_F(EntityTest, EnabledComponentsChangeOncePerFrameInTheLateStep) {
    Listen();
    auto* go = GameObject::Create("E");
    go->AddComponent<A>();
    auto* b = go->AddComponent<B>();
    b->Disable();
    // On an active object the entity registers within this call, so "reg:E" is there before any
    // frame has run.
    auto* entity = go->AddComponent<Entity>();
    EXPECT_EQ(events, Texts{"reg:E"});
    EXPECT_TRUE(entity->EnabledComponents().empty()); // nothing published before the late step

    driver.Frame();
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>()}));
    EXPECT_EQ(events, (Texts{"reg:E", "upd:E@late"}));

    events.clear();
    b->Enable();
    b->Disable();
    b->Enable(); // several changes in one frame: one announcement
    // Still the set from the previous frame: B is enabled by now, but that has not been published
    // yet.
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>()}));
    driver.Frame();
    EXPECT_EQ(events, Texts{"upd:E@late"});
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>(), Type<B>()}));

    events.clear();
    driver.Frame(); // nothing changed
    EXPECT_TRUE(events.empty());
}

TEST_F(EntityTest, ContainerAnnouncesEachRegistrationAndRemovalOnce) {
    Listen();
    auto* entity = MakeEntity<A>("E");
    // The entity registered itself when it was made, so this is a duplicate: it must neither list
    // the entity twice nor add a second "reg:E".
    Entities().RegisterEntity(entity);
    EXPECT_EQ(Entities().RegisteredEntities(), std::vector<Entity*>{entity});

    entity->SetEnabled(false);
    // Switching the entity off and this explicit call together must give a single "unreg:E".
    Entities().UnregisterEntity(entity);
    Entities().UpdateEntityRegistration(entity); // not registered: no announcement
    EXPECT_TRUE(Entities().RegisteredEntities().empty());

    entity->SetEnabled(true);
    EXPECT_EQ(events, (Texts{"reg:E", "unreg:E", "reg:E"}));
}

TEST_F(EntityTest, ContainerRefusesANullEntity) {
    using Operation = void (EntitiesContainer::*)(Entity*);
    // The three operations share one signature, so a single member pointer type covers them and
    // each gets the same null check.
    for (Operation op : {&EntitiesContainer::RegisterEntity, &EntitiesContainer::UnregisterEntity,
                         &EntitiesContainer::UpdateEntityRegistration}) {
        // Catching by hand lets the message be checked as well as the type. ADD_FAILURE neither
        // throws nor returns, so the remaining operations are still tried after one fails.
        try {
            (Entities().*op)(nullptr);
            ADD_FAILURE() << "a null entity was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "entity");
        }
    }
}

TEST_F(EntityTest, EntitiesWithComponentCountOnlyEnabledComponents) {
    auto* first = MakeEntity<A, B>("First");
    auto* second = MakeEntity<A>("Second");
    // Second still stores its A; it drops out of the queries below because they look at enabled
    // components, not stored ones.
    second->DisableComponent<A>();
    driver.Frame();
    EXPECT_EQ(Names(Entities().GetAllEntitiesWithComponent(typeid(A))), Texts{"First"});
    // The static form on the component class has to agree with the container query by typeid
    // above.
    EXPECT_EQ(Names(A::GetAllEntities()), Texts{"First"});
    EXPECT_EQ(Names(B::GetAllEntities()), Texts{"First"});
    EXPECT_TRUE(C::GetAllEntities().empty());

    second->EnableComponent<A>();
    first->DisableComponent<B>();
    // The queries follow the published sets, so both switches need this frame before the lists
    // change.
    driver.Frame();
    EXPECT_EQ(Names(A::GetAllEntities()), (Texts{"First", "Second"}));
    EXPECT_TRUE(B::GetAllEntities().empty());
}

TEST_F(EntityTest, EntityOnAnInactiveObjectRegistersWhenFirstEnabled) {
    Listen();
    auto* go = GameObject::Create("E");
    // Must come before the entity is added, since an entity added to an active object registers at
    // once.
    go->SetActive(false);
    go->AddComponent<A>();
    auto* entity = go->AddComponent<Entity>();
    driver.Frame();
    EXPECT_FALSE(Entities().IsRegistered(entity));
    EXPECT_TRUE(events.empty());

    go->SetActive(true);
    // Registration happens inside SetActive, with no frame in between; the set of enabled
    // components still needs the frame below.
    EXPECT_EQ(events, Texts{"reg:E"});
    driver.Frame();
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>()}));
}

TEST_F(EntityTest, SwitchedOffEntityStaysOutOfTheContainerUntilSwitchedOn) {
    Listen();
    auto* go = GameObject::Create("E");
    go->SetActive(false);
    auto* entity = go->AddComponent<Entity>();
    // Two switches count here, the object's and the entity's own. Turning on the object alone must
    // not register the entity.
    entity->SetEnabled(false);
    go->SetActive(true); // its creation step runs now, but the entity itself is off
    EXPECT_FALSE(Entities().IsRegistered(entity));
    entity->SetEnabled(true);
    EXPECT_TRUE(Entities().IsRegistered(entity));
    EXPECT_EQ(events, Texts{"reg:E"});
}

TEST_F(EntityTest, FirstStartOfAComponentFindsOrAddsTheEntity) {
    auto* go = GameObject::Create("E");
    auto* a = go->AddComponent<A>();
    EXPECT_EQ(go->GetComponent<Entity>(), nullptr);
    EXPECT_EQ(a->GetEntity(), nullptr);

    // The component's first start runs in this frame, finds no entity on the object and adds one.
    driver.Frame();
    auto* entity = go->GetComponent<Entity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(a->GetEntity(), entity);
    EXPECT_TRUE(Entities().IsRegistered(entity));
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>()})); // published in the same frame
    EXPECT_EQ(go->GetComponents<Entity>().size(), 1u);
}

TEST_F(EntityTest, AddEnableAndDisableComponentsThroughTheEntity) {
    auto* entity = MakeEntity<A>("E");
    auto& go = entity->GetGameObject();
    EXPECT_EQ(entity->AddEComponent<A>(), go.GetComponent<A>()); // the stored one, not a new one
    EXPECT_EQ(go.GetComponents<A>().size(), 1u);

    EXPECT_FALSE(entity->HasComponent<B>());
    // Disabling a missing component does nothing, whereas EnableComponent further down adds the
    // one that is missing.
    entity->DisableComponent<B>(); // nothing to disable, nothing added
    EXPECT_EQ(go.GetComponent<B>(), nullptr);

    auto* b = entity->AddEComponent<B>();
    EXPECT_EQ(go.GetComponent<B>(), b);
    EXPECT_EQ(entity->EComponent<B>(), b);
    EXPECT_EQ(b->GetEntity(), entity);
    entity->DisableComponent<B>();
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(entity->HasComponent<B>()); // stored whether enabled or not

    auto* c = entity->EnableComponent<C>();
    EXPECT_TRUE(c->Enabled());
    driver.Frame();
    // B is stored but disabled, so it is left out; C was added and enabled by the single
    // EnableComponent call.
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>(), Type<C>()}));
}

// Adds nothing to A but is a class of its own, which is enough to tell the storage key apart from
// the base class.
struct DerivedA : A {};

TEST_F(EntityTest, ComponentsAreStoredUnderTheirOwnClassFirstOneWins) {
    auto* go = GameObject::Create("E");
    auto* derived = go->AddComponent<DerivedA>();
    auto* first = go->AddComponent<B>();
    go->AddComponent<B>();
    // Added last, so the entity has to pick up components that were already on the object.
    auto* entity = go->AddComponent<Entity>();
    // A DerivedA is also an A, yet the lookup must miss: the key is the exact class, not a base.
    EXPECT_EQ(entity->EComponent<A>(), nullptr);
    EXPECT_EQ(entity->EComponent<DerivedA>(), derived);
    EXPECT_EQ(entity->EComponent<B>(), first);
    driver.Frame();
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<DerivedA>(), Type<B>()}));
}

TEST_F(EntityTest, ComponentsAddedOrDestroyedLaterChangeTheEntity) {
    Listen();
    auto* entity = MakeEntity<A>("E");
    // Lets the first publish go out, so that after the clear below events holds just the effects
    // of the later steps.
    driver.Frame();
    events.clear();

    // Added straight to the scene object, not through the entity.
    auto* b = entity->GetGameObject().AddComponent<B>();
    // The link to the entity is made as the component is added; only the published set waits for
    // the frame.
    EXPECT_EQ(b->GetEntity(), entity);
    driver.Frame();
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>(), Type<B>()}));
    EXPECT_EQ(events, Texts{"upd:E@late"});

    events.clear();
    Ref<B> removed(b);
    Texts aliveWhenAnnounced;
    // The handler captures removed and aliveWhenAnnounced by reference. Both are declared earlier
    // and so outlive the subscription.
    auto watch = Entities().EntityRegistrationUpdated().Subscribe(
        [&](Entity*) { aliveWhenAnnounced.push_back(removed ? "alive" : "gone"); });
    entity->GetGameObject().AddComponent<Destroyer>()->target = b;
    driver.Frame(); // destroyed at the end of this frame
    EXPECT_FALSE(entity->HasComponent<B>());
    // Removal does not wait for the next late step: the set has already shrunk when this frame
    // returns.
    EXPECT_EQ(entity->EnabledComponents(), Set({Type<A>()}));
    // Announced as the component goes, while it still exists, not a frame later.
    EXPECT_EQ(events, Texts{"upd:E@render"});
    EXPECT_EQ(aliveWhenAnnounced, Texts{"alive"});
}

TEST_F(EntityTest, DestroyingTheEntityUnregistersItAndDetachesItsComponents) {
    Listen();
    auto* entity = MakeEntity<A>("E");
    auto* a = entity->EComponent<A>();
    // Destroys the Entity component alone; the scene object and its A live on, which the lines
    // below rely on.
    GameObject::DestroyImmediate(entity);
    EXPECT_EQ(events, (Texts{"reg:E", "unreg:E"}));
    EXPECT_EQ(a->GetEntity(), nullptr);
    // The component can be switched off and on while it has no entity.
    a->Disable();
    a->Enable();
    driver.Frame(); // the component's start adds a fresh entity
    auto* fresh = a->GetGameObject().GetComponent<Entity>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->EnabledComponents(), Set({Type<A>()}));

    events.clear();
    // This time the whole object goes, and the entity added by the component's start must also
    // unregister exactly once.
    GameObject::DestroyImmediate(&fresh->GetGameObject());
    EXPECT_EQ(events, Texts{"unreg:E"});
    EXPECT_TRUE(Entities().RegisteredEntities().empty());
}

// Points to a local of the running test. Traced writes through it without a null check, so it must
// be set before a Traced is added and stay valid until the last one is gone.
Texts* g_trace = nullptr;

struct Traced : EntityComponent<Traced> {
    Subscription held;
    void OnComponentCreation() override { g_trace->push_back("creation"); }
    void OnComponentEnable() override {
        g_trace->push_back("enable");
        // The action runs when the subscription ends, so its text marks the moment the lifetime
        // bag is cleared.
        held = Subscription::FromAction([] { g_trace->push_back("lifetime cleared"); });
        LifetimeDisposables().Add(held);
    }
    void OnComponentDisable() override {
        // A count of 0 shows that the bag was emptied before this step, not after it.
        g_trace->push_back("disable, bag holds " + std::to_string(LifetimeDisposables().Count()));
    }
};

TEST_F(EntityTest, ComponentStepsRunInOrderAndLifetimeEndsBeforeDisable) {
    Texts trace;
    g_trace = &trace;
    auto* go = GameObject::Create("E");
    auto* traced = go->AddComponent<Traced>();
    driver.Frame();
    traced->Disable();
    // Both switches act inside the call, without a frame. The second enabling adds "enable" but no
    // second "creation".
    traced->Enable();
    EXPECT_EQ(trace, (Texts{"creation", "enable", "lifetime cleared", "disable, bag holds 0", "enable"}));
    // Steps run by the destruction may still write to the trace, so the pointer is reset only
    // afterwards, while trace is still in scope.
    GameObject::DestroyImmediate(go);
    g_trace = nullptr;
}

struct DeclaresUpdate : EntityComponent<DeclaresUpdate> {
    void Update() override {}
    void FixedUpdate() override {}
};
// Private overrides count as well: Awake is reported here despite its access level.
struct DeclaresAwakePrivately : EntityComponent<DeclaresAwakePrivately> {
private:
    void Awake() override {}
    void OnApplicationQuit() override {} // not one of the watched callbacks
};

TEST_F(EntityTest, ComponentDeclaringEngineCallbacksIsReported) {
    auto* go = GameObject::Create("E");
    go->AddComponent<A>();
    // A component without watched callbacks leaves the log empty, so the errors below come from
    // the two classes added next.
    EXPECT_TRUE(log.Errors().empty());
    go->AddComponent<DeclaresUpdate>();
    go->AddComponent<DeclaresAwakePrivately>();
    // No frame is run: the reports appear as the components are added, one per watched callback,
    // so DeclaresUpdate gives two and DeclaresAwakePrivately one. The comparison also fixes their
    // order.
    EXPECT_EQ(
        log.Errors(),
        (Texts{"[EntityComponent]: Prohibited method declared! EntityComponent = EcsTest::DeclaresUpdate; "
               "methodName = Update",
               "[EntityComponent]: Prohibited method declared! EntityComponent = EcsTest::DeclaresUpdate; "
               "methodName = FixedUpdate",
               "[EntityComponent]: Prohibited method declared! EntityComponent = "
               "EcsTest::DeclaresAwakePrivately; methodName = Awake"}));
}

} // namespace EcsTest
