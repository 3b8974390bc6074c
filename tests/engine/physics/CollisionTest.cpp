/*
 * Runs small scenes through the physics world and judges them by where bodies end up: at rest on
 * the floor, or well below it. Floor, Box, Ball and Y, like the fixture itself, come from the
 * support header. Two tables cover layer filtering and the removal of colliders, each case in a
 * Runtime of its own; the other tests cover reactivation, ray queries and contact events. Ray
 * queries are made without stepping, while contact events are gathered by handlers as frames run.
 */
#include "PhysicsTestSupport.h"

#include <functional>
#include <utility>
#include <vector>

namespace PhysicsTesting {
namespace {

class CollisionTest : public PhysicsTest {};

struct LayerCase {
    const char* name;
    int platformLayer;
    int bodyLayer;
    std::vector<std::pair<int, int>> ignored;              // set before anything is made
    std::vector<std::pair<int, int>> restored;             // collide again afterwards
    std::function<void(CollisionTest&, Rigidbody&)> later; // once the body has had time to land
    // Expected both of the final position and of what GetIgnoreLayerCollision reports at the end.
    bool passesThrough;
};

TEST_F(CollisionTest, IgnoredLayerPairsPassThroughOthersCollide) {
    // Pairs have no order: {9, 8} ignores the same pair as {8, 9}, and restoring {9, 8} undoes {8,
    // 9}. The case with {8, 10} and {9, 9} touches both layers but not the pair in use, so the
    // body must still land. The last two cases change the rules under a body that already rests,
    // where the existing contact has to be dropped.
    const LayerCase cases[] = {
        {"nothing ignored", 8, 9, {}, {}, nullptr, false},
        {"pair ignored", 8, 9, {{8, 9}}, {}, nullptr, true},
        {"pair ignored the other way round", 8, 9, {{9, 8}}, {}, nullptr, true},
        {"pair ignored then restored", 8, 9, {{8, 9}}, {{9, 8}}, nullptr, false},
        {"another pair ignored", 8, 9, {{8, 10}, {9, 9}}, {}, nullptr, false},
        {"a layer ignoring itself", 9, 9, {{9, 9}}, {}, nullptr, true},
        {"matrix changed under a landed body",
         8,
         9,
         {},
         {},
         [](CollisionTest&, Rigidbody&) { Physics::IgnoreLayerCollision(8, 9); },
         true},
        {"landed body moved to an ignored layer",
         8,
         0,
         {{8, 9}},
         {},
         [](CollisionTest&, Rigidbody& body) { body.GetGameObject().SetLayer(9); },
         true},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no ignored pairs and no bodies from the one before.
        Runtime local;
        HeadlessDriver frames(local, 1.0 / 60.0);
        for (auto [a, b] : c.ignored)
            Physics::IgnoreLayerCollision(a, b);
        for (auto [a, b] : c.restored)
            Physics::IgnoreLayerCollision(a, b, false);
        Floor(0.0f, c.platformLayer);
        auto* body = Box({0, 2, 0});
        body->GetGameObject().SetLayer(c.bodyLayer);
        // If gravity is near 9.81, falling from a centre height of 2 to the resting height of 0.5
        // takes about 0.55 s, which leaves time to settle before later acts.
        frames.RunSeconds(1.5); // long enough to land, if it can
        if (c.later) c.later(*this, *body);
        frames.RunSeconds(2.0);
        // Reads the layer from the object again, because later may have moved the body to another
        // one.
        const bool ignoredNow =
            Physics::GetIgnoreLayerCollision(c.platformLayer, body->GetGameObject().Layer());
        EXPECT_EQ(ignoredNow, c.passesThrough);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(body->GetGameObject().Layer(), c.platformLayer),
                  ignoredNow);
        if (c.passesThrough)
            EXPECT_LT(Y(body), -3.0f);
        else
            EXPECT_NEAR(Y(body), 0.5f, 0.02f);
    }
}

TEST_F(CollisionTest, LayerMaskReportsWhatEachLayerMeets) {
    Physics::IgnoreLayerCollision(3, 5);
    Physics::IgnoreLayerCollision(3, 3);
    // A set bit means the layers collide. Layer 3 loses bits 3 and 5, and layer 5 loses bit 3
    // through the same call, since the rule holds both ways; layer 4 was not named and keeps all
    // its bits.
    EXPECT_EQ(PhysicsWorld::Current().CollisionMask(3), ~((1u << 3) | (1u << 5)));
    EXPECT_EQ(PhysicsWorld::Current().CollisionMask(5), ~(1u << 3));
    EXPECT_EQ(PhysicsWorld::Current().CollisionMask(4), PhysicsLayers::All);
}

struct RemovalCase {
    const char* name;
    std::function<void(GameObject& floor, Rigidbody& body)> act;
    bool afterRest; // act once the body sleeps on the floor, or before the first frame
    bool fallsThrough;
};

// The cases after rest are the demanding ones: a sleeping body does not move until something wakes
// it, so removing its support has to do so or it would hang in the air.
TEST_F(CollisionTest, RemovedCollidersNoLongerHoldBodiesUp) {
    const RemovalCase cases[] = {
        {"nothing removed", [](GameObject&, Rigidbody&) {}, true, false},
        {"body's collider disabled",
         [](GameObject&, Rigidbody& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }, false, true},
        {"floor's collider disabled",
         [](GameObject& f, Rigidbody&) { f.GetComponent<BoxCollider>()->SetEnabled(false); }, false, true},
        {"floor's collider disabled under a sleeping body",
         [](GameObject& f, Rigidbody&) { f.GetComponent<BoxCollider>()->SetEnabled(false); }, true, true},
        {"floor deactivated under a sleeping body", [](GameObject& f, Rigidbody&) { f.SetActive(false); },
         true, true},
        {"floor destroyed under a sleeping body", [](GameObject& f, Rigidbody&) { GameObject::Destroy(&f); },
         true, true},
        {"floor's collider destroyed",
         [](GameObject& f, Rigidbody&) { GameObject::Destroy(f.GetComponent<BoxCollider>()); }, true, true},
        {"floor moved away",
         [](GameObject& f, Rigidbody&) {
             // Far enough sideways to leave nothing under the body.
             f.GetTransform().Translate({0, 0, 40});
         },
         true, true},
        {"collider disabled and enabled again",
         [](GameObject& f, Rigidbody&) {
             // Off and on again with no step between, so the body must be held as before.
             f.GetComponent<BoxCollider>()->SetEnabled(false);
             f.GetComponent<BoxCollider>()->SetEnabled(true);
         },
         true, false},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime local;
        HeadlessDriver frames(local, 1.0 / 60.0);
        GameObject* floor = Floor(0.0f);
        auto* body = Box({0, 1, 0});
        if (c.afterRest) {
            // Allows 600 frames, or 10 seconds. If the body never sleeps the whole test stops
            // here, as the action would not meet the state it is meant for.
            ASSERT_TRUE(frames.RunUntil([&] { return body->IsSleeping(); }, 600));
            EXPECT_NEAR(Y(body), 0.5f, 0.02f);
        }
        c.act(*floor, *body);
        frames.RunSeconds(1.5);
        if (c.fallsThrough)
            EXPECT_LT(Y(body), -2.0f);
        else
            EXPECT_NEAR(Y(body), 0.5f, 0.02f);
    }
}

TEST_F(CollisionTest, ReactivatedObjectsCollideAgain) {
    GameObject* floor = Floor(0.0f);
    floor->SetActive(false);
    auto* body = Box({0, 2, 0});
    // Short enough for the box to be still above the floor: near 9.81 it drops about 0.44, to
    // 1.56, so the floor can catch it once it is active.
    driver.RunSeconds(0.3);
    EXPECT_LT(Y(body), 2.0f);
    floor->SetActive(true);
    driver.RunSeconds(2.0);
    EXPECT_NEAR(Y(body), 0.5f, 0.02f);
}

TEST_F(CollisionTest, RaycastFindsTheNearestColliderOnTheAskedLayers) {
    GameObject* floor = Floor(0.0f, 2);
    auto* box = Box({3, 1, 0});
    // Keeps the box in place at y = 1, with its top at 1.5.
    box->SetKinematic(true);
    GameObject* pair = GameObject::Create("Pair");
    pair->GetTransform().SetPosition({-3, 1, 0});
    // Two colliders on one object, centred at z = -1 and z = 1, so a hit has to tell which of them
    // was struck and not just the object.
    pair->AddComponent<BoxCollider>()->SetCenter({0, 0, -1});
    auto* second = pair->AddComponent<BoxCollider>();
    second->SetCenter({0, 0, 1});

    // The direction has length 2, yet the distance below is 10: it is measured in world units, not
    // in multiples of the direction.
    auto hit = Physics::Raycast({0, 10, 0}, {0, -2, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Object, floor);
    EXPECT_EQ(hit->HitCollider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->Body, nullptr);
    EXPECT_NEAR(hit->Distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit->Point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->Normal.y, 1.0f, 1e-4f);

    // The floor is 10 away, so a limit of 9 stops short of it.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 9.0f).has_value());
    // The mask leaves out only layer 2, where the floor is, and nothing else lies on this line.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, ~(1u << 2)).has_value());

    hit = Physics::Raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Body, box);
    EXPECT_NEAR(hit->Point.y, 1.5f, 1e-3f);

    hit = Physics::Raycast({-3, 10, 1}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->HitCollider, second);

    // Moves by code count at once, before any step.
    pair->GetTransform().Translate({0, 0, 5});
    // second has moved from z = 1 to z = 6 with its object.
    hit = Physics::Raycast({-3, 10, 6}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->HitCollider, second);

    second->SetEnabled(false);
    // With the collider off, the same ray carries on to the floor below.
    hit = Physics::Raycast({-3, 10, 6}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Object, floor);
}

TEST_F(CollisionTest, CollisionEnteredFiresOncePerNewContact) {
    GameObject* floor = Floor(0.0f);
    auto* body = Box({0, 2, 0});
    std::vector<Collision> seen;
    auto sub = body->CollisionEntered().Subscribe([&](const Collision& c) { seen.push_back(c); });
    driver.RunSeconds(3.0);
    // The box touches the floor over many steps, but only the start of the contact is reported.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Other, floor);
    EXPECT_EQ(seen[0].OtherBody, nullptr);
    // The normal points from the other object towards the body that is told, here up from the
    // floor.
    EXPECT_NEAR(seen[0].Normal.y, 1.0f, 1e-3f);
    // The speed is the one before the impact is resolved. A drop of 1.5 near 9.81 gives about 5.4
    // downwards, so -4 leaves some margin.
    EXPECT_LT(seen[0].RelativeVelocity.y, -4.0f);
    EXPECT_NEAR(seen[0].Point.y, 0.0f, 0.05f);

    // Lifted off and dropped again: a new contact.
    body->GetTransform().SetPosition({0, 1.5f, 0});
    driver.RunSeconds(2.0);
    EXPECT_EQ(seen.size(), 2u);
    sub.Dispose();
}

TEST_F(CollisionTest, BothBodiesHearOfTheirContactAndMayDestroyEachOther) {
    auto* left = Ball({-2, 5, 0}, 0.5f, "Left");
    auto* right = Ball({2, 5, 0}, 0.5f, "Right");
    left->SetUseGravity(false);
    right->SetUseGravity(false);
    // The surfaces are 4 - 0.5 - 0.5 = 3 apart and close at 6 per second, so they meet after half
    // a second, inside the one second run. Without gravity both stay on the same line.
    left->SetVelocity({3, 0, 0});
    right->SetVelocity({-3, 0, 0});
    int heard = 0;
    Rigidbody* otherSeenByLeft = nullptr;
    auto a = left->CollisionEntered().Subscribe([&](const Collision& c) {
        ++heard;
        otherSeenByLeft = c.OtherBody;
        // From the other body (on the right) towards this one.
        EXPECT_LT(c.Normal.x, -0.9f);
        // Own velocity minus the other's: 3 - (-3) = 6 just before the hit.
        EXPECT_GT(c.RelativeVelocity.x, 5.0f);
        // Destroys the other body while the contact is still being announced, so the code that
        // sends the events has to cope with a body vanishing between the two notifications.
        GameObject::DestroyImmediate(&c.Other->GetComponent<Rigidbody>()->GetGameObject());
    });
    auto b = right->CollisionEntered().Subscribe([&](const Collision&) { ++heard; });
    driver.RunSeconds(1.0);
    EXPECT_EQ(otherSeenByLeft, right);
    // The right ball was gone before its own notification came.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(left->IsAlive());
    a.Dispose();
    // The right ball no longer exists, so disposing a subscription has to work after its source is
    // gone.
    b.Dispose();
}

} // namespace
} // namespace PhysicsTesting
