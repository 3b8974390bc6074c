#include "PhysicsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace PhysicsTesting {
namespace {

// An 11-part fighter ragdoll: hips, spine, head, two arms of two parts, two legs of two
// parts; cone-twist joints at the spine, neck, shoulders and hips, hinges at elbows and knees.
// It hangs under a walking, turned root and the player's mirrored body (-1, 1, 1), as the
// fight spawns it.
class RagdollTest : public PhysicsTest {
protected:
    struct Part {
        Rigidbody* body;
        glm::vec3 localPosition;
        glm::quat localRotation;
        glm::vec3 axis; // the limb's long axis, local
    };
    struct Link {
        Joint* joint;
        Rigidbody* own;
        Rigidbody* connected;
        glm::vec3 anchor;          // on the own part
        glm::vec3 anchorConnected; // the same point on the connected part, at rest
    };

    GameObject* fighter = nullptr;
    GameObject* figure = nullptr; // the mirrored body
    std::vector<Part> parts;
    std::vector<Link> links;
    std::vector<HingeJoint*> hinges;

    Rigidbody* AddPart(const char* name, Rigidbody* parent, glm::vec3 local, int direction, float radius,
                       float height) {
        GameObject* go = GameObject::Create(name, parent ? &parent->GetGameObject() : figure);
        go->GetTransform().SetLocalPosition(local);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetDirection(direction);
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetAngularDrag(0.5f);
        glm::vec3 axis(0.0f);
        axis[direction] = 1.0f;
        parts.push_back({body, local, go->GetTransform().LocalRotation(), axis});
        return body;
    }

    template <class J>
    J* Join(Rigidbody* own, Rigidbody* connected, glm::vec3 anchor, glm::vec3 axis) {
        auto* joint = own->GetGameObject().AddComponent<J>();
        joint->SetConnectedBody(connected);
        joint->SetAnchor(anchor);
        joint->SetAxis(axis);
        const glm::mat4 rest = glm::inverse(connected->GetTransform().LocalToWorldMatrix()) *
                               own->GetTransform().LocalToWorldMatrix();
        links.push_back({joint, own, connected, anchor, glm::vec3(rest * glm::vec4(anchor, 1.0f))});
        return joint;
    }

    CharacterJoint* Cone(Rigidbody* own, Rigidbody* connected, glm::vec3 anchor, glm::vec3 axis,
                         glm::vec3 swing) {
        auto* joint = Join<CharacterJoint>(own, connected, anchor, axis);
        joint->SetSwingAxis(swing);
        joint->SetSwingLimits(45, 45);
        joint->SetTwistLimit(20);
        return joint;
    }

    HingeJoint* Hinge(Rigidbody* own, Rigidbody* connected, glm::vec3 anchor, glm::vec3 axis) {
        auto* joint = Join<HingeJoint>(own, connected, anchor, axis);
        joint->SetLimits(-120, 0);
        hinges.push_back(joint);
        return joint;
    }

    void Build() {
        Floor(0.0f);
        fighter = GameObject::Create("Fighter");
        fighter->GetTransform().SetPosition({-3, 0, 0});
        figure = GameObject::Create("Figure", fighter);
        figure->GetTransform().SetLocalScale({-1, 1, 1});
        constexpr int X = 0, Y = 1;
        Rigidbody* hips = AddPart("Hips", nullptr, {0, 1.0f, 0}, X, 0.12f, 0.36f);
        Rigidbody* spine = AddPart("Spine", hips, {0, 0.3f, 0}, Y, 0.12f, 0.4f);
        Rigidbody* head = AddPart("Head", spine, {0, 0.36f, 0}, Y, 0.11f, 0.24f);
        Rigidbody* upperL = AddPart("UpperArmL", spine, {0.33f, 0.13f, 0}, X, 0.06f, 0.3f);
        Rigidbody* lowerL = AddPart("LowerArmL", upperL, {0.31f, 0, 0}, X, 0.05f, 0.3f);
        Rigidbody* upperR = AddPart("UpperArmR", spine, {-0.33f, 0.13f, 0}, X, 0.06f, 0.3f);
        Rigidbody* lowerR = AddPart("LowerArmR", upperR, {-0.31f, 0, 0}, X, 0.05f, 0.3f);
        Rigidbody* thighL = AddPart("ThighL", hips, {0.1f, -0.33f, 0}, Y, 0.07f, 0.4f);
        Rigidbody* shinL = AddPart("ShinL", thighL, {0, -0.42f, 0}, Y, 0.06f, 0.4f);
        Rigidbody* thighR = AddPart("ThighR", hips, {-0.1f, -0.33f, 0}, Y, 0.07f, 0.4f);
        Rigidbody* shinR = AddPart("ShinR", thighR, {0, -0.42f, 0}, Y, 0.06f, 0.4f);
        // Arms point out sideways; one is turned about itself, as a rig's bones are, and one
        // leg is spread a little.
        upperL->GetTransform().SetLocalEulerAngles({30, 0, 0});
        parts[3].localRotation = upperL->GetTransform().LocalRotation();
        thighL->GetTransform().SetLocalEulerAngles({0, 0, 8});
        parts[7].localRotation = thighL->GetTransform().LocalRotation();

        Cone(spine, hips, {0, -0.15f, 0}, {0, 1, 0}, {1, 0, 0});
        Cone(head, spine, {0, -0.16f, 0}, {0, 1, 0}, {1, 0, 0});
        Cone(upperL, spine, {-0.16f, 0, 0}, {1, 0, 0}, {0, 0, 1});
        Cone(upperR, spine, {0.16f, 0, 0}, {-1, 0, 0}, {0, 0, 1});
        Cone(thighL, hips, {0, 0.2f, 0}, {0, -1, 0}, {1, 0, 0});
        Cone(thighR, hips, {0, 0.2f, 0}, {0, -1, 0}, {1, 0, 0});
        Hinge(lowerL, upperL, {-0.15f, 0, 0}, {0, 1, 0});
        Hinge(lowerR, upperR, {0.15f, 0, 0}, {0, -1, 0});
        Hinge(shinL, thighL, {0, 0.2f, 0}, {1, 0, 0});
        Hinge(shinR, thighR, {0, 0.2f, 0}, {1, 0, 0});
    }

    // What the fighter's enable step does to its body parts.
    void Calm() {
        for (Part& p : parts) {
            p.body->SetVelocity({0, 0, 0});
            p.body->SetAngularVelocity({0, 0, 0});
            p.body->SetKinematic(false);
            p.body->SetDetectCollisions(true);
        }
    }
    void Sleep() {
        for (Part& p : parts)
            p.body->Sleep();
    }
    // What the standing animation does: every part back in its authored place on the body.
    void Stand() {
        for (Part& p : parts) {
            p.body->GetTransform().SetLocalPosition(p.localPosition);
            p.body->GetTransform().SetLocalRotation(p.localRotation);
        }
    }

    float WorstJointGap() const {
        float worst = 0.0f;
        for (const Link& l : links) {
            const glm::vec3 a = l.own->GetTransform().TransformPoint(l.anchor);
            const glm::vec3 b = l.connected->GetTransform().TransformPoint(l.anchorConnected);
            worst = std::max(worst, glm::length(a - b));
        }
        return worst;
    }
    // The largest angle, in degrees, between a limb's axis as simulated and as drawn, and the
    // largest distance between simulated and drawn centres.
    void WorstDrawnMismatch(float& degrees, float& distance) const {
        degrees = distance = 0.0f;
        for (const Part& p : parts) {
            const glm::vec3 simulated = glm::normalize(p.body->Rotation() * p.axis);
            const glm::vec3 drawn = glm::normalize(
                glm::vec3(p.body->GetTransform().LocalToWorldMatrix() * glm::vec4(p.axis, 0.0f)));
            const float dot = std::min(1.0f, std::abs(glm::dot(simulated, drawn)));
            degrees = std::max(degrees, glm::degrees(std::acos(dot)));
            distance =
                std::max(distance, glm::length(p.body->Position() - p.body->GetTransform().Position()));
        }
    }
    float WorstLocalDrift() const {
        float worst = 0.0f;
        for (const Part& p : parts) {
            const Transform& t = p.body->GetTransform();
            worst = std::max(worst, glm::length(t.LocalPosition() - p.localPosition));
            worst = std::max(worst, 1.0f - std::abs(glm::dot(t.LocalRotation(), p.localRotation)));
        }
        return worst;
    }
    float FastestPart() const {
        float fastest = 0.0f;
        for (const Part& p : parts)
            fastest =
                std::max({fastest, glm::length(p.body->Velocity()), glm::length(p.body->AngularVelocity())});
        return fastest;
    }
    bool AllAsleep() const {
        return std::all_of(parts.begin(), parts.end(), [](const Part& p) { return p.body->IsSleeping(); });
    }
};

TEST_F(RagdollTest, FollowsAsleepHoldsTogetherWhenThrownAndStandsAgainWhenReused) {
    Build();
    ASSERT_EQ(parts.size(), 11u);
    fighter->GetTransform().SetLocalEulerAngles({0, 100, 0}); // the player's spawn turn
    Calm();
    Sleep();

    // Asleep: the walk-in carries it to its mark, turned; every part follows where it is drawn.
    float degrees = 0, distance = 0;
    for (int step = 0; step < 60; ++step) {
        fighter->GetTransform().Translate({0.02f, 0, 0});
        if (step == 30) fighter->GetTransform().SetLocalEulerAngles({0, 80, 0});
        RunSteps(1);
        float d = 0, m = 0;
        WorstDrawnMismatch(d, m);
        degrees = std::max(degrees, d);
        distance = std::max(distance, m);
    }
    EXPECT_TRUE(AllAsleep());
    EXPECT_LT(degrees, 0.05f);
    EXPECT_LT(distance, 1e-4f);
    EXPECT_LT(WorstLocalDrift(), 1e-4f);
    EXPECT_LT(WorstJointGap(), 1e-4f);

    // The death throw: for half a second every part is driven towards -x (the player's side)
    // and spun, with its other speeds capped; then physics alone. The walk-in keeps pinning
    // the root to its mark.
    const glm::vec3 mark = fighter->GetTransform().LocalPosition();
    int throwSteps = 25;
    auto pin = Rx::EveryFixedUpdate().Subscribe([&] {
        fighter->GetTransform().SetLocalPosition(mark);
        if (throwSteps-- <= 0) return;
        for (Part& p : parts) {
            const glm::vec3 v = p.body->Velocity();
            const glm::vec3 velocity(-3.0f, std::clamp(v.y, -1.0f, 1.0f), std::clamp(v.z, -2.0f, 2.0f));
            p.body->SetVelocity(velocity);
            p.body->SetAngularVelocity(
                {-2.0f, std::clamp(velocity.y, -1.0f, 1.0f), std::clamp(velocity.z, -2.0f, 2.0f)});
        }
    });
    const glm::vec3 hipsBefore = parts[0].body->Position();
    float worstGap = 0.0f;
    degrees = distance = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        driver.Frame();
        worstGap = std::max(worstGap, WorstJointGap());
        float d = 0, m = 0;
        WorstDrawnMismatch(d, m);
        degrees = std::max(degrees, d);
        distance = std::max(distance, m);
    }
    pin.Dispose();
    EXPECT_LT(worstGap, 0.05f) << "the ragdoll came apart";
    EXPECT_LT(degrees, 0.1f) << "bodies turned away from the drawn limbs";
    EXPECT_LT(distance, 1e-4f);
    const glm::vec3 hipsAfter = parts[0].body->Position();
    EXPECT_LT(hipsAfter.x, hipsBefore.x - 0.5f); // thrown towards -x
    EXPECT_LT(hipsAfter.y, 0.4f);                // down on the floor
    EXPECT_LT(FastestPart(), 0.2f);              // and come to rest
    for (HingeJoint* h : hinges)
        EXPECT_TRUE(h->IsConnected());

    // Despawned as it lies, reused for the next fight, here as the opponent: unmirrored, on
    // the other side, turned the other way.
    fighter->SetActive(false);
    fighter->GetTransform().SetPosition({3, 0, 0});
    fighter->GetTransform().SetLocalEulerAngles({0, -100, 0});
    figure->GetTransform().SetLocalScale({1, 1, 1});
    fighter->SetActive(true);
    Calm();
    Stand();
    Sleep();
    RunSteps(1);
    for (HingeJoint* h : hinges)
        EXPECT_NEAR(h->Angle(), 0.0f, 0.5f) << h->GetGameObject().Name();
    EXPECT_LT(WorstJointGap(), 1e-4f);
    EXPECT_EQ(FastestPart(), 0.0f);
    driver.RunSeconds(1.0);
    EXPECT_TRUE(AllAsleep());
    EXPECT_EQ(FastestPart(), 0.0f);
    EXPECT_LT(WorstLocalDrift(), 1e-4f);

    // Its joints rest in the authored pose: woken without gravity, nothing moves.
    Physics::SetGravity({0, 0, 0});
    for (Part& p : parts)
        p.body->WakeUp();
    driver.RunSeconds(0.5);
    EXPECT_LT(FastestPart(), 0.02f);
    EXPECT_LT(WorstLocalDrift(), 0.005f);
    WorstDrawnMismatch(degrees, distance);
    EXPECT_LT(degrees, 0.05f);
}

} // namespace
} // namespace PhysicsTesting
