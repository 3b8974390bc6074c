/*
 * Drives rigid bodies through the engine's own frame and step loop and compares where they end up,
 * how fast they move and whether they sleep with values worked out by hand. Bodies come from the
 * fixture's Box, Ball and Floor helpers; RunSteps advances by fixed steps, while the driver
 * advances by frames or seconds, from which the fixed steps follow. Changes to a transform reach
 * the body in the next step, and the simulated pose is written back to the transform, so the tests
 * read both sides. The last test leaves motion aside and checks how setters and queries reject bad
 * arguments.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Time.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace PhysicsTesting {
namespace {

class RigidbodyTest : public PhysicsTest {};

// One shape and the height it must settle at. restY measures the transform, not the collider's
// centre, so a collider offset from its transform shifts it.
struct RestCase {
    const char* name;
    std::function<void(GameObject&)> build; // adds the colliders
    float restY;                            // transform height at rest on a floor whose top is y = 0
};

TEST_F(RigidbodyTest, DroppedBodiesComeToRestOnTheFloor) {
    // The rest height is the distance from the transform down to the lowest collider point. The
    // capsule lies along x, so only its radius counts: 0.25, where standing it would be half its
    // height, 1.0. The raised box has its bottom at 0.5 - 0.5 = 0, and a unit box scaled by 2 has
    // a half height of 1.
    const RestCase cases[] = {
        {"box", [](GameObject& go) { go.AddComponent<BoxCollider>(); }, 0.5f},
        {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(0.4f); }, 0.4f},
        {"lying capsule",
         [](GameObject& go) {
             auto* c = go.AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             c->SetRadius(0.25f);
             c->SetHeight(2.0f);
         },
         0.25f},
        {"box with raised centre",
         [](GameObject& go) {
             go.AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
         },
         0.0f},
        {"scaled box",
         [](GameObject& go) {
             // The scale has to reach the collider's shape: unscaled, the box would settle at 0.5
             // instead of 1.
             go.GetTransform().SetLocalScale(glm::vec3(2.0f));
             go.AddComponent<BoxCollider>();
         },
         1.0f},
        {"two boxes",
         [](GameObject& go) {
             // Two colliders on one object form one body. They sit evenly about the transform, so
             // the body lands level and has no reason to tip or slide.
             go.AddComponent<BoxCollider>()->SetCenter({-1, 0, 0});
             go.AddComponent<BoxCollider>()->SetCenter({1, 0, 0});
         },
         0.5f},
    };
    Floor(0.0f);
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        go->GetTransform().SetPosition({0, 3, 0});
        c.build(*go);
        auto* body = go->AddComponent<Rigidbody>();
        driver.RunSeconds(4.0);
        EXPECT_NEAR(Y(body), c.restY, 0.02f);
        EXPECT_LT(glm::length(body->Velocity()), 0.01f);
        EXPECT_NEAR(go->GetTransform().Position().x, 0.0f, 0.01f);
        GameObject::Destroy(go);
        // The frame lets the destruction take effect, so the next shape falls on the bare floor
        // and not on this one.
        driver.Frame();
    }
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndFollowsItsTransform) {
    GameObject* holder = GameObject::Create("Holder");
    auto* platform = Box({0, 1, 0}, 1.0f, "Platform");
    // The holder stands at the origin, so the platform's world position is the same before and
    // after it gets its parent.
    platform->GetGameObject().SetParent(holder);
    platform->SetKinematic(true);

    driver.RunSeconds(1.0);
    EXPECT_EQ(platform->GetTransform().Position(), glm::vec3(0, 1, 0));
    EXPECT_EQ(platform->Position(), glm::vec3(0, 1, 0));

    // Moved by code, directly and through its parent.
    platform->GetTransform().SetPosition({5, 1, 0});
    // The body takes over a changed transform during a step, so one must run before Position() is
    // compared.
    RunSteps(1);
    EXPECT_EQ(platform->Position(), glm::vec3(5, 1, 0));
    // The platform's local position stays (5, 1, 0); only the parent moves, and the world position
    // becomes (5, 1, 3). A check of the local values alone would miss this change.
    holder->GetTransform().SetPosition({0, 0, 3});
    RunSteps(1);
    EXPECT_EQ(platform->Position(), glm::vec3(5, 1, 3));

    // It is solid where it now stands.
    auto* ball = Ball({5, 4, 3});
    driver.RunSeconds(3.0);
    // The platform's top is at 1 + 0.5 and the ball's radius is 0.5, so the ball rests at 2.0. A
    // collider left behind at the old place would let it fall past.
    EXPECT_NEAR(Y(ball), 2.0f, 0.02f);
    EXPECT_EQ(platform->GetTransform().Position(), glm::vec3(5, 1, 3));
}

TEST_F(RigidbodyTest, KinematicBodyMovedIntoABallPushesIt) {
    Floor(0.0f);
    auto* ball = Ball({0, 0.5f, 0});
    auto* paddle = Box({-2, 0.5f, 0}, 1.0f, "Paddle");
    paddle->SetKinematic(true);
    driver.RunSeconds(0.5);
    // It travels during each step (3 m/s), as a moving platform does; its transform follows.
    auto travel = Rx::EveryFixedUpdate().Subscribe(
        [&] { paddle->MovePosition(paddle->Position() + glm::vec3(0.06f, 0, 0)); });
    // 25 steps of 0.06 take the paddle from -2 to -0.5, which puts its front face at 0. The ball's
    // near side began at -0.5, so the paddle reaches it after 1 m of travel and pushes it for the
    // remaining steps.
    RunSteps(25);
    travel.Dispose();
    EXPECT_GT(ball->GetTransform().Position().x, 0.3f);
    EXPECT_GT(ball->Velocity().x, 0.5f);
    EXPECT_NEAR(paddle->GetTransform().Position().x, -0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, VelocityMovesABodyByVelocityTimesFixedSteps) {
    auto* body = Box({1, 2, 3});
    body->SetUseGravity(false);
    const glm::vec3 velocity(1.5f, 0.0f, -2.0f);
    body->SetVelocity(velocity);
    const long before = Steps();
    const double fixedBefore = Time::FixedTime();

    // 100 steps of 0.02 s are 2 s, so 120 frames are 60 per second. Frames and steps do not line
    // up one to one, which is why both the count and the distance are checked. The body should end
    // at (4, 2, -1).
    driver.RunFrames(120);
    const long steps = Steps() - before;
    // Exactly one simulation step per fixed step of the engine.
    EXPECT_EQ(steps, std::lround((Time::FixedTime() - fixedBefore) / 0.02));
    EXPECT_EQ(steps, 100);
    const glm::vec3 expected = glm::vec3(1, 2, 3) + velocity * (0.02f * static_cast<float>(steps));
    const glm::vec3 actual = body->GetTransform().Position();
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    EXPECT_NEAR(glm::length(body->Velocity() - velocity), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, StepLengthFollowsTheFixedDelta) {
    // Halving the step doubles the count for the same time: 30 frames are 0.5 s, hence 50 steps.
    // The distance stays speed times time, 2 * 0.5 = 1 m.
    Time::SetFixedDeltaTime(0.01);
    auto* body = Box({0, 0, 0});
    body->SetUseGravity(false);
    body->SetVelocity({2, 0, 0});
    const long before = Steps();
    driver.RunFrames(30);
    const long steps = Steps() - before;
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(body->GetTransform().Position().x, 2.0f * static_cast<float>(steps) * 0.01f, 1e-4f);
}

TEST_F(RigidbodyTest, FreeFallFollowsTheSetGravityStepByStep) {
    Physics::SetGravity({0, -20, 0});
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -20, 0));
    auto* body = Ball({0, 100, 0});
    body->SetAngularDrag(0);
    RunSteps(40);
    // Each step adds g·dt to the velocity, then moves by the new velocity.
    const float dt = 0.02f, n = 40;
    // With 40 steps the sum is 20 * 0.0004 * 820 = 6.56, so the ball is at 93.44. The continuous
    // formula gives a drop of 6.4, far outside the tolerance, so a different order of integration
    // fails here.
    EXPECT_NEAR(Y(body), 100.0f - 20.0f * dt * dt * n * (n + 1) / 2, 2e-3f);
    EXPECT_NEAR(body->Velocity().y, -20.0f * dt * n, 1e-3f);
}

TEST_F(RigidbodyTest, BodyWithoutGravityStaysWhereItIs) {
    auto* body = Box({0, 5, 0});
    body->SetUseGravity(false);
    driver.RunSeconds(1.0);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(0, 5, 0));
    // If the still second has let the body fall asleep, switching gravity on must also wake it, or
    // it would hang in place.
    body->SetUseGravity(true);
    driver.RunSeconds(0.5);
    EXPECT_LT(Y(body), 4.0f);
}

// Expected x velocities for one push. The two fields differ only for the modes that act over time
// and so wait for the step.
struct ForceCase {
    ForceMode mode;
    float immediate; // velocity right after the call
    float afterStep; // velocity after one step
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    // Mass 2, push of 10 along x, one 0.02 s step.
    const ForceCase cases[] = {
        {ForceMode::Force, 0.0f, 0.1f},
        {ForceMode::Acceleration, 0.0f, 0.2f},
        {ForceMode::Impulse, 5.0f, 5.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* body = Box({0, 0, 0});
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(body->Velocity().x, c.immediate, 1e-5f);
        RunSteps(1);
        EXPECT_NEAR(body->Velocity().x, c.afterStep, 1e-5f);
        RunSteps(1); // forces last one step only
        EXPECT_NEAR(body->Velocity().x, c.afterStep, 1e-5f);
        // Removed at once, because the next case puts its box in the same place and an overlap
        // would push the two apart.
        GameObject::DestroyImmediate(&body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, ImpulseAwayFromTheCentreAlsoSpinsTheBody) {
    auto* body = Box({0, 0, 0});
    body->SetUseGravity(false);
    body->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().z, 1.0f, 1e-5f);
    // Pushing +z at +x turns the body about -y: arm × impulse over the unit box's inertia of 1/6.
    EXPECT_NEAR(body->AngularVelocity().y, -3.0f, 1e-4f);
    body->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->AngularVelocity().y, 2.0f, 1e-4f);
    body->AddTorque({0, 6, 0}, ForceMode::Impulse);
    // A VelocityChange torque skips the inertia, so -3 + 5 = 2, while an impulse is divided by it:
    // 2 + 6 * 6 = 38. No step runs in between, so drag has not touched these values.
    EXPECT_NEAR(body->AngularVelocity().y, 38.0f, 1e-3f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyEachStep) {
    auto* body = Box({0, 0, 0});
    body->SetUseGravity(false);
    body->SetDrag(2.0f);
    body->SetVelocity({10, 0, 0});
    RunSteps(25);
    // Each step divides the velocity by 1 + drag * dt = 1.04, which leaves about 3.751 after 25
    // steps. Multiplying by 0.96 instead would leave about 3.604, so the tolerance tells the two
    // apart.
    EXPECT_NEAR(body->Velocity().x, 10.0f / std::pow(1.0f + 2.0f * 0.02f, 25.0f), 1e-3f);
}

TEST_F(RigidbodyTest, ForcedSleepHoldsABodyInTheAirUntilAnotherBodyHitsIt) {
    auto* sleeper = Box({0, 3, 0}, 1.0f, "Sleeper");
    sleeper->Sleep();
    EXPECT_TRUE(sleeper->IsSleeping());
    driver.RunSeconds(1.0);
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_EQ(sleeper->GetTransform().Position(), glm::vec3(0, 3, 0));

    auto* falling = Ball({0, 6, 0});
    bool woke = false;
    // The ball has 2 m to fall before it touches the box. The loop ends at the first frame that
    // finds the sleeper awake, and its bound of 3 s keeps a missed wake-up from running forever.
    for (int i = 0; i < 180 && !woke; ++i) {
        driver.Frame();
        woke = !sleeper->IsSleeping();
    }
    EXPECT_TRUE(woke);
    driver.RunSeconds(0.5);
    EXPECT_LT(Y(sleeper), 2.5f);
    EXPECT_LT(Y(falling), 5.0f);
}

TEST_F(RigidbodyTest, BodyAtRestFallsAsleepAndWakesWhenStruck) {
    Floor(0.0f);
    auto* target = Box({0, 0.5f, 0}, 1.0f, "Target");
    // An assertion that ends the test, since the strike below proves nothing about waking unless
    // the box was asleep first.
    ASSERT_TRUE(driver.RunUntil([&] { return target->IsSleeping(); }, 600));
    EXPECT_EQ(target->Velocity(), glm::vec3(0.0f));

    auto* ball = Ball({-3, 0.5f, 0});
    ball->SetVelocity({8, 0, 0});
    driver.RunSeconds(1.0);
    EXPECT_GT(target->GetTransform().Position().x, 0.2f);
}

TEST_F(RigidbodyTest, WakeUpAndForcesEndSleep) {
    auto* body = Box({0, 3, 0});
    body->Sleep();
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    // Put to sleep again so that the next check depends on AddForce alone and not on the WakeUp
    // above.
    body->Sleep();
    body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(RigidbodyTest, MovingADynamicBodyByCodeTeleportsIt) {
    Floor(0.0f);
    auto* body = Box({0, 0.5f, 0});
    driver.RunSeconds(1.0);
    body->GetTransform().SetPosition({5, 3, 0});
    RunSteps(1);
    EXPECT_NEAR(body->Position().x, 5.0f, 1e-4f);
    // The step that takes over the new place also applies gravity, so the height may already be
    // slightly under 3.
    EXPECT_GT(body->Position().y, 2.9f);
    driver.RunSeconds(3.0);
    EXPECT_NEAR(body->GetTransform().Position().x, 5.0f, 0.01f);
    EXPECT_NEAR(Y(body), 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ChildBodyWritesItsWorldPoseUnderAMovedAndTurnedParent) {
    Floor(0.0f);
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({2, 5, 1});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("Child", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's quarter turn points the child's local x along world z. Simulation runs in world
    // space, so only the world height may change; a world pose stored as a local one would show up
    // in x or z.
    const glm::vec3 start = child->GetTransform().Position();
    child->AddComponent<BoxCollider>();
    child->AddComponent<Rigidbody>();

    driver.RunSeconds(3.0);
    const glm::vec3 end = child->GetTransform().Position();
    EXPECT_NEAR(end.x, start.x, 0.01f);
    EXPECT_NEAR(end.z, start.z, 0.01f);
    EXPECT_NEAR(end.y, 0.5f, 0.02f);
    EXPECT_EQ(parent->GetTransform().Position(), glm::vec3(2, 5, 1));
}

TEST_F(RigidbodyTest, SwitchingKinematicStopsOrReleasesTheBody) {
    auto* body = Box({0, 10, 0});
    body->SetKinematic(true);
    driver.RunSeconds(0.5);
    EXPECT_EQ(Y(body), 10.0f);

    body->SetKinematic(false); // knocked out: the body drops
    driver.RunSeconds(0.5);
    const float dropped = Y(body);
    EXPECT_LT(dropped, 9.0f);

    body->SetKinematic(true); // caught again
    driver.RunSeconds(0.5);
    // Compared exactly: becoming kinematic must drop the falling speed at once, with no further
    // step of motion.
    EXPECT_EQ(Y(body), dropped);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, DisabledRigidbodyLeavesAStaticColliderAndReturnsAtRest) {
    Floor(0.0f);
    auto* body = Box({0, 3, 0});
    // This speed must not survive the time spent disabled; it is checked once the body is enabled
    // again.
    body->SetVelocity({0, 5, 0});
    body->SetEnabled(false);
    EXPECT_FALSE(body->InSimulation());
    driver.RunSeconds(1.0);
    EXPECT_EQ(Y(body), 3.0f);

    // A ball dropped on it lands on it: the collider alone is static.
    auto* ball = Ball({0, 6, 0});
    driver.RunSeconds(2.0);
    // The box's top is at 3.5, plus the ball's radius of 0.5.
    EXPECT_NEAR(Y(ball), 4.0f, 0.03f);

    // Taken away first, so that the box falls alone and nothing rides on it.
    GameObject::DestroyImmediate(&ball->GetGameObject());
    body->SetEnabled(true);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    driver.RunSeconds(3.0);
    EXPECT_NEAR(Y(body), 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, BodyWithoutCollidersFallsThroughEverything) {
    Floor(0.0f);
    GameObject* go = GameObject::Create("Ghost");
    go->GetTransform().SetPosition({0, 2, 0});
    auto* body = go->AddComponent<Rigidbody>();
    driver.RunSeconds(1.0);
    EXPECT_LT(Y(body), -1.0f);
}

TEST_F(RigidbodyTest, DetectCollisionsOffLetsTheBodyPassThrough) {
    Floor(0.0f);
    auto* body = Box({0, 2, 0});
    body->SetDetectCollisions(false);
    driver.RunSeconds(1.0);
    EXPECT_LT(Y(body), -1.5f);
    // Rays do not see it either.
    const glm::vec3 at = body->GetTransform().Position();
    // The ray runs along z through the box's centre, well within its length, so it would hit if
    // the collider still took part.
    EXPECT_FALSE(Physics::Raycast(at - glm::vec3(0, 0, 5), {0, 0, 1}, 10.0f).has_value());
}

TEST_F(RigidbodyTest, BadArgumentsNameTheParameter) {
    auto* body = Box({0, 0, 0});
    auto* box = body->GetComponent<BoxCollider>();
    auto* capsule = body->GetGameObject().AddComponent<CapsuleCollider>();
    auto* hinge = body->GetGameObject().AddComponent<HingeJoint>();
    auto* character = body->GetGameObject().AddComponent<CharacterJoint>();
    struct Case {
        const char* parameter;
        std::function<void()> call;
    };
    // Each call breaks one rule, and the name is that of the offending parameter. The values sit
    // just outside the range where there is one: mass must be above zero, layers stop at 31 and
    // directions at 2. Limits in the wrong order are blamed on the maximum, and a joint may not
    // connect a body to itself.
    const Case cases[] = {
        {"mass", [&] { body->SetMass(0.0f); }},
        {"mass", [&] { body->SetMass(-1.0f); }},
        {"drag", [&] { body->SetDrag(-0.1f); }},
        {"velocity",
         [&] {
             body->SetVelocity({NAN, 0, 0});
         }},
        {"size",
         [&] {
             box->SetSize({1, -1, 1});
         }},
        {"radius", [&] { capsule->SetRadius(-1.0f); }},
        {"direction", [&] { capsule->SetDirection(3); }},
        {"layer1", [&] { Physics::IgnoreLayerCollision(32, 0); }},
        {"layer2", [&] { Physics::GetIgnoreLayerCollision(0, -1); }},
        {"direction",
         [&] {
             Physics::Raycast({0, 0, 0}, {0, 0, 0});
         }},
        {"maxDistance",
         [&] {
             Physics::Raycast({0, 0, 0}, {0, 1, 0}, -1.0f);
         }},
        {"maxDegrees", [&] { hinge->SetLimits(10.0f, 5.0f); }},
        {"axis",
         [&] {
             hinge->SetAxis({0, 0, 0});
         }},
        {"body", [&] { hinge->SetConnectedBody(body); }},
        {"swing1Degrees", [&] { character->SetSwingLimits(-5.0f, 10.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.parameter);
        }
    }
}

} // namespace
} // namespace PhysicsTesting
