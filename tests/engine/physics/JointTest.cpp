#include "PhysicsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace PhysicsTesting {
namespace {

class JointTest : public PhysicsTest {
protected:
    // A 2 m rod lying along +x whose left end is at the origin.
    Rigidbody* Rod(const char* name = "Rod") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition({1, 0, 0});
        go->AddComponent<BoxCollider>()->SetSize({2.0f, 0.2f, 0.2f});
        auto* body = go->AddComponent<Rigidbody>();
        body->SetAngularDrag(0.0f);
        return body;
    }

    // Signed turn of the rod about +z from lying along +x, in degrees.
    static float TurnAboutZ(const Rigidbody* rod) {
        // Carries the rod's own x axis into world space. atan2 gives -180 to 180 degrees, so a rod
        // hanging straight down reads -90.
        const glm::vec3 along = rod->GetTransform().Rotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(along.y, along.x));
    }

    // Runs `seconds`, returning the rod's lowest turn about z (it falls clockwise).
    float LowestTurn(Rigidbody* rod, double seconds, const std::function<void()>& eachFrame = nullptr) {
        // Starting at 0 means a rod that only ever rises reports 0, not its smallest positive
        // turn.
        float lowest = 0.0f;
        // The 60 must match the 1/60 s frame of the fixture's driver: 3.0 s gives 180 frames.
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) {
            driver.Frame();
            lowest = std::min(lowest, TurnAboutZ(rod));
            // An empty function tests false, so callers may leave the probe out. It runs after the
            // frame and sees the pose just produced.
            if (eachFrame) eachFrame();
        }
        return lowest;
    }
};

TEST_F(JointTest, HingeSwingsAboutItsAxisAroundTheAnchor) {
    auto* rod = Rod();
    auto* hinge = rod->GetGameObject().AddComponent<HingeJoint>();
    // In the rod's own space: its centre is at x = 1, so the anchor lands on the world origin.
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetAxis({0, 0, 1});
    float worstReach = 0.0f, worstDrift = 0.0f, worstAngleMismatch = 0.0f;
    const float lowest = LowestTurn(rod, 3.0, [&] {
        const glm::vec3 centre = rod->GetTransform().Position();
        worstReach = std::max(worstReach, std::abs(glm::length(centre) - 1.0f));
        worstDrift = std::max(worstDrift, std::abs(centre.z));
        // The comparison is signed, so an angle of the right size but the opposite sense fails
        // too.
        worstAngleMismatch = std::max(worstAngleMismatch, std::abs(hinge->Angle() - TurnAboutZ(rod)));
    });
    EXPECT_TRUE(hinge->IsConnected());
    EXPECT_LT(lowest, -85.0f);
    EXPECT_LT(worstReach, 0.02f);
    EXPECT_LT(worstDrift, 0.01f);
    EXPECT_LT(worstAngleMismatch, 1.0f);
}

struct LimitCase {
    float min, max;
    float lowest; // expected lowest turn: the rod falls towards negative angles
};

TEST_F(JointTest, HingeLimitsStopTheSwing) {
    // The last two cases have unequal limits: with {-60, 10}, a joint that mirrored them would
    // stop the rod at -10 instead of -60.
    const LimitCase cases[] = {{-30, 30, -30}, {-60, 10, -60}, {-10, 60, -10}};
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.min);
        auto* rod = Rod();
        auto* hinge = rod->GetGameObject().AddComponent<HingeJoint>();
        hinge->SetAnchor({-1, 0, 0});
        hinge->SetAxis({0, 0, 1});
        hinge->SetLimits(c.min, c.max);
        const float lowest = LowestTurn(rod, 2.0);
        EXPECT_NEAR(lowest, c.lowest, 5.0f);
        // The lowest turn alone would accept a rod that bounced off the limit; this one must still
        // be lying against it after 2 s.
        EXPECT_NEAR(hinge->Angle(), c.lowest, 5.0f);
        GameObject::DestroyImmediate(&rod->GetGameObject());
    }
}

struct SwingCase {
    float swing1, swing2;
    float lowest;
};

TEST_F(JointTest, CharacterJointKeepsTheLimbInsideItsSwingCone) {
    // Twist along the rod; gravity turns it about the swing axis (z), which swing 1 limits.
    const SwingCase cases[] = {{20, 80, -20}, {60, 20, -60}};
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.swing1);
        auto* rod = Rod();
        auto* joint = rod->GetGameObject().AddComponent<CharacterJoint>();
        joint->SetAnchor({-1, 0, 0});
        joint->SetAxis({1, 0, 0});
        joint->SetSwingAxis({0, 0, 1});
        joint->SetSwingLimits(c.swing1, c.swing2);
        float worstReach = 0.0f;
        const float lowest = LowestTurn(rod, 2.0, [&] {
            worstReach = std::max(worstReach, std::abs(glm::length(rod->GetTransform().Position()) - 1.0f));
        });
        EXPECT_NEAR(lowest, c.lowest, 6.0f);
        EXPECT_LT(worstReach, 0.03f);
        GameObject::DestroyImmediate(&rod->GetGameObject());
    }
}

TEST_F(JointTest, FixedJointsHoldAChainAndLetGoWhenAnEndIsDestroyed) {
    auto* first = Box({0, 3, 0}, 1.0f, "First");
    // Unit boxes 1.5 apart leave a gap of 0.5, so nothing but the link can hold the second one up.
    auto* second = Box({1.5f, 3, 0}, 1.0f, "Second");
    first->GetGameObject().AddComponent<FixedJoint>(); // to the world
    auto* link = second->GetGameObject().AddComponent<FixedJoint>();
    link->SetConnectedBody(first);
    driver.RunSeconds(2.0);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_LT(glm::length(first->GetTransform().Position() - glm::vec3(0, 3, 0)), 0.05f);
    EXPECT_LT(glm::length(second->GetTransform().Position() - glm::vec3(1.5f, 3, 0)), 0.1f);

    // Removes the middle of the chain. The link has to drop its reference to the destroyed body,
    // and the second box, with no floor below, falls about 4.9 m in the next second.
    GameObject::Destroy(&first->GetGameObject());
    driver.RunSeconds(1.0);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(link->ConnectedBody(), nullptr);
    EXPECT_LT(Y(second), 0.0f);
}

TEST_F(JointTest, DisabledJointReleasesAndReenabledJointHoldsFromThere) {
    auto* box = Box({0, 5, 0});
    auto* joint = box->GetGameObject().AddComponent<FixedJoint>();
    driver.RunSeconds(1.0);
    EXPECT_NEAR(Y(box), 5.0f, 0.05f);
    joint->SetEnabled(false);
    driver.RunSeconds(0.5);
    // Half a second of free fall is about 1.2 m, which takes the box from 5 to roughly 3.8.
    EXPECT_LT(Y(box), 4.0f);
    joint->SetEnabled(true);
    // The box is falling at nearly 5 m/s by now; clearing that leaves the joint a body at rest to
    // hold.
    box->SetVelocity({0, 0, 0});
    RunSteps(1);
    // Read after one step with the joint back on, so the reference is the new height and not the
    // original 5.
    const float held = Y(box);
    driver.RunSeconds(1.0);
    EXPECT_NEAR(Y(box), held, 0.05f);
}

TEST_F(JointTest, ConnectedBodiesDoNotCollideUnlessAsked) {
    // Two overlapping boxes joined by a hinge: were they to touch, one would push the other away.
    for (bool collide : {false, true}) {
        SCOPED_TRACE(collide);
        auto* a = Box({0, 5, 0}, 1.0f, "A");
        // Centres 0.6 apart with edges of 1 overlap by 0.4, so contact is certain as soon as the
        // pair may collide.
        auto* b = Box({0.6f, 5, 0}, 1.0f, "B");
        a->SetKinematic(true);
        auto* hinge = b->GetGameObject().AddComponent<HingeJoint>();
        hinge->SetConnectedBody(a);
        hinge->SetAxis({0, 0, 1});
        hinge->SetEnableCollision(collide);
        bool touched = false;
        // Subscribed before the first step, so an immediate contact is not missed. The handler
        // writes to a local of this pass and is disposed of before the pass ends.
        auto sub = b->CollisionEntered().Subscribe([&](const Collision& c) { touched |= c.OtherBody == a; });
        driver.RunSeconds(0.5);
        EXPECT_EQ(touched, collide);
        sub.Dispose();
        GameObject::DestroyImmediate(&a->GetGameObject());
        GameObject::DestroyImmediate(&b->GetGameObject());
    }
}

TEST_F(JointTest, KinematicRagdollHangsTogetherWhenKnockedOut) {
    Floor(0.0f);
    // Hips, thigh and shin, animated (kinematic) until the knockout.
    GameObject* fighter = GameObject::Create("Fighter");
    // Each limb is a child of the one above it, so moving the fighter carries all three, and local
    // offsets add up: 1.5, 1.0 and 0.5 in world height.
    auto limb = [&](const char* name, GameObject* parent, glm::vec3 localPosition) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform().SetLocalPosition(localPosition);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.1f);
        capsule->SetHeight(0.5f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        return body;
    };
    Rigidbody* hips = limb("Hips", fighter, {0, 1.5f, 0});
    Rigidbody* thigh = limb("Thigh", &hips->GetGameObject(), {0, -0.5f, 0});
    Rigidbody* shin = limb("Shin", &thigh->GetGameObject(), {0, -0.5f, 0});
    auto* knee = shin->GetGameObject().AddComponent<HingeJoint>();
    knee->SetConnectedBody(thigh);
    // The top of the shin, world height 0.5 + 0.25 = 0.75, which is also the bottom of the thigh
    // at 1.0 - 0.25.
    knee->SetAnchor({0, 0.25f, 0});
    knee->SetAxis({1, 0, 0});
    knee->SetLimits(-120, 0);
    auto* hip = thigh->GetGameObject().AddComponent<CharacterJoint>();
    hip->SetConnectedBody(hips);
    hip->SetAnchor({0, 0.25f, 0});
    hip->SetAxis({0, 1, 0});
    hip->SetSwingAxis({1, 0, 0});

    driver.RunSeconds(1.0);
    EXPECT_EQ(shin->GetTransform().Position(), glm::vec3(0, 0.5f, 0));
    fighter->GetTransform().Translate({1, 0, 0}); // the animation moves the whole fighter
    driver.RunSeconds(0.1);
    // Asks the body and not the transform: the simulation must have taken up a move made two
    // levels above the shin.
    EXPECT_EQ(shin->Position(), glm::vec3(1, 0.5f, 0));

    for (Rigidbody* body : {hips, thigh, shin})
        body->SetKinematic(false);
    // Give the fall a sideways shove so the joints have work to do.
    hips->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    float worstGap = 0.0f;
    for (int i = 0; i < 240; ++i) {
        driver.Frame();
        // The same knee point seen from both limbs; the distance between the two is how far the
        // joint has come apart. Tracking the worst frame catches a gap that closes again later.
        const glm::vec3 kneeOnShin = shin->GetTransform().TransformPoint({0, 0.25f, 0});
        const glm::vec3 kneeOnThigh = thigh->GetTransform().TransformPoint({0, -0.25f, 0});
        worstGap = std::max(worstGap, glm::length(kneeOnShin - kneeOnThigh));
    }
    EXPECT_LT(worstGap, 0.05f);
    // The hips start at 1.5, so below 0.5 they have collapsed, and above 0 they have not sunk
    // through the floor.
    EXPECT_LT(Y(hips), 0.5f); // on the ground
    EXPECT_GT(Y(hips), 0.0f);
    EXPECT_TRUE(knee->IsConnected());
    EXPECT_TRUE(hip->IsConnected());
}

} // namespace
} // namespace PhysicsTesting

namespace PhysicsTesting {
namespace {

struct MirrorHingeCase {
    glm::vec3 scale;
    float drawnTurn; // turn about world z of the drawn rod where the limit stops it
};

// Under a mirrored parent the joint mirrors with the drawing: a hinge that stops the rod at
// -60° stops its mirror image at the mirrored angle, and reads the same angle.
TEST_F(JointTest, HingeUnderAMirroredParentMirrorsItsLimits) {
    const MirrorHingeCase cases[] = {{{1, 1, 1}, -60.0f}, {{-1, 1, 1}, -120.0f}};
    for (const MirrorHingeCase& c : cases) {
        SCOPED_TRACE(c.scale.x);
        GameObject* body = GameObject::Create("Body");
        body->GetTransform().SetLocalScale(c.scale);
        Rigidbody* rod = Rod();
        rod->GetGameObject().SetParent(body, false);
        auto* hinge = rod->GetGameObject().AddComponent<HingeJoint>();
        hinge->SetAnchor({-1, 0, 0});
        hinge->SetAxis({0, 0, 1});
        hinge->SetLimits(-60, 10);
        rod->SetAngularDrag(2.0f);
        driver.RunSeconds(3.0);
        // Drawn direction of the rod, anchor to tip.
        const glm::vec3 along = glm::vec3(rod->GetTransform().LocalToWorldMatrix() * glm::vec4(1, 0, 0, 0));
        const float turn = glm::degrees(std::atan2(along.y, along.x));
        EXPECT_NEAR(turn, c.drawnTurn, 5.0f);
        EXPECT_NEAR(hinge->Angle(), -60.0f, 5.0f);
        GameObject::DestroyImmediate(body);
    }
}

struct RespawnCase {
    const char* what;
    glm::vec3 position;
    float turn;
    glm::vec3 scale;
};

// A fighter despawned crumpled stands straight when reused: the joint keeps its authored rest
// pose across deactivation, wherever and however mirrored the fighter comes back.
TEST_F(JointTest, RestPoseIsTheAuthoredOneAfterReactivation) {
    const RespawnCase cases[] = {{"same place", {0, 0, 0}, 0.0f, {1, 1, 1}},
                                 {"moved and turned", {3, 0, -2}, 100.0f, {1, 1, 1}},
                                 {"mirrored", {-3, 0, 2}, -100.0f, {-1, 1, 1}}};
    for (const RespawnCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* fighter = GameObject::Create("Fighter");
        auto limb = [&](const char* name, GameObject* parent, glm::vec3 localPosition) {
            GameObject* go = GameObject::Create(name, parent);
            go->GetTransform().SetLocalPosition(localPosition);
            go->AddComponent<BoxCollider>()->SetSize({1.0f, 0.2f, 0.2f});
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetAngularDrag(3.0f);
            return rb;
        };
        Rigidbody* thigh = limb("Thigh", fighter, {0, 3, 0});
        thigh->SetKinematic(true);
        Rigidbody* shin = limb("Shin", &thigh->GetGameObject(), {1.0f, 0, 0});
        auto* knee = shin->GetGameObject().AddComponent<HingeJoint>();
        knee->SetConnectedBody(thigh);
        knee->SetAnchor({-0.5f, 0, 0});
        knee->SetAxis({0, 0, 1});
        const glm::vec3 authoredLocal = shin->GetTransform().LocalPosition();
        const glm::quat authoredTurn = shin->GetTransform().LocalRotation();

        driver.RunSeconds(3.0); // the shin falls and hangs: crumpled
        EXPECT_LT(knee->Angle(), -60.0f);
        fighter->SetActive(false); // despawned so

        fighter->GetTransform().SetPosition(c.position);
        fighter->GetTransform().SetLocalEulerAngles({0, c.turn, 0});
        fighter->GetTransform().SetLocalScale(c.scale);
        fighter->SetActive(true);
        // Spawned: the body parts are calmed (which puts them and the joint back in the
        // simulation at once), the animation stands the fighter up, the parts go to sleep.
        shin->SetVelocity({0, 0, 0});
        shin->SetAngularVelocity({0, 0, 0});
        shin->GetTransform().SetLocalPosition(authoredLocal);
        shin->GetTransform().SetLocalRotation(authoredTurn);
        shin->Sleep();
        RunSteps(1);
        EXPECT_NEAR(knee->Angle(), 0.0f, 0.5f);

        // Woken without gravity it stays standing: nothing pulls it towards the old crumple.
        Physics::SetGravity({0, 0, 0});
        shin->WakeUp();
        driver.RunSeconds(0.5);
        EXPECT_LT(glm::length(shin->Velocity()), 0.01f);
        EXPECT_LT(glm::length(shin->GetTransform().LocalPosition() - authoredLocal), 0.01f);
        EXPECT_NEAR(knee->Angle(), 0.0f, 0.5f);
        Physics::SetGravity({0, -9.81f, 0});
        GameObject::DestroyImmediate(fighter);
    }
}

} // namespace
} // namespace PhysicsTesting
