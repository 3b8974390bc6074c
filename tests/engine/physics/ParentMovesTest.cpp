#include "PhysicsTestSupport.h"

#include <cmath>
#include <functional>

namespace PhysicsTesting {
namespace {

class ParentMovesTest : public PhysicsTest {
protected:
    static float Gap(const Rigidbody* body) {
        return glm::length(body->Position() - body->GetTransform().Position());
    }
    // Angle between the body's local `axis` in the simulation and as drawn, in degrees.
    static float AxisMismatch(const Rigidbody* body, const glm::vec3& axis) {
        const glm::vec3 simulated = glm::normalize(body->Rotation() * axis);
        const glm::vec3 drawn =
            glm::normalize(glm::vec3(body->GetTransform().LocalToWorldMatrix() * glm::vec4(axis, 0.0f)));
        return glm::degrees(std::acos(std::min(1.0f, std::abs(glm::dot(simulated, drawn)))));
    }
};

struct ParentMove {
    const char* what;
    std::function<void(GameObject* fighter)> apply;
};

// The walk-in moves the fighter root, the spawn turns it by 100°: a sleeping body part
// follows, stays asleep and keeps its place on the body, until physics takes it over.
TEST_F(ParentMovesTest, SleepingBodyFollowsItsParentsUntilPhysicsTakesItOver) {
    GameObject* fighter = GameObject::Create("Fighter");
    GameObject* body = GameObject::Create("Body", fighter);
    Rigidbody* part = Box({0.5f, 2, 0}, 0.4f, "Part");
    part->GetGameObject().SetParent(body);
    RunSteps(1);
    part->Sleep();
    const glm::vec3 local = part->GetTransform().LocalPosition();

    const ParentMove moves[] = {
        {"walk",
         [](GameObject* f) {
             f->GetTransform().Translate({0.3f, 0, 0});
         }},
        {"spawn turn",
         [](GameObject* f) {
             f->GetTransform().SetLocalEulerAngles({0, 100, 0});
         }},
        {"grandchild of the move",
         [](GameObject* f) {
             f->GetTransform().Translate({0, 0, -1});
         }},
        {"put back",
         [](GameObject* f) {
             f->GetTransform().SetLocalPosition({0, 0, 0});
         }},
    };
    for (const ParentMove& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply(fighter);
        RunSteps(1);
        EXPECT_LT(Gap(part), 1e-5f);
        EXPECT_LT(AxisMismatch(part, {1, 0, 0}), 0.01f);
        EXPECT_TRUE(part->IsSleeping());
        EXPECT_LT(glm::length(part->GetTransform().LocalPosition() - local), 1e-5f);
    }

    // Woken, it is physics' again: it falls.
    part->WakeUp();
    driver.RunSeconds(0.5);
    EXPECT_LT(part->GetTransform().Position().y, 1.0f);
}

// A clip poses the limb's own transform every frame while the fighter idles: the sleeping
// part is placed where it is drawn, stays asleep and gathers no speed, however long it plays.
// Code moving it instead wakes it.
TEST_F(ParentMovesTest, SleepingBodyFollowsItsAnimatedPoseAsleep) {
    GameObject* fighter = GameObject::Create("Fighter");
    Rigidbody* arm = Box({0.4f, 1.5f, 0}, 0.3f, "Arm");
    arm->GetGameObject().SetParent(fighter);
    RunSteps(1);
    arm->Sleep();
    for (int step = 0; step < 600; ++step) {
        const float phase = 0.05f * static_cast<float>(step);
        arm->GetTransform().SetLocalPosition({0.4f, 1.5f + 0.05f * std::sin(phase), 0});
        arm->GetTransform().SetLocalEulerAngles({30.0f * std::sin(phase), 0, 0});
        arm->GetTransform().MarkAnimated(); // as the animation system does after writing
        RunSteps(1);
        ASSERT_TRUE(arm->IsSleeping()) << "step " << step;
        ASSERT_LT(Gap(arm), 1e-5f) << "step " << step;
        ASSERT_LT(AxisMismatch(arm, {0, 1, 0}), 0.01f) << "step " << step;
    }
    EXPECT_EQ(arm->Velocity(), glm::vec3(0.0f));

    // Posed, then moved by code in the same frame: code's move wakes it, and it falls.
    arm->GetTransform().SetLocalPosition({0.4f, 1.6f, 0});
    arm->GetTransform().MarkAnimated();
    arm->GetTransform().SetLocalPosition({0.4f, 1.7f, 0});
    RunSteps(1);
    EXPECT_FALSE(arm->IsSleeping());
    driver.RunSeconds(0.5);
    EXPECT_LT(arm->GetTransform().Position().y, 1.5f);
}

struct ScaleCase {
    glm::vec3 scale;
};

// Under the player's mirrored body, (-1, 1, 1), bodies lie where their limbs are drawn.
TEST_F(ParentMovesTest, BodiesMatchWhatIsDrawnUnderAnyParentScale) {
    const ScaleCase cases[] = {{{-1, 1, 1}}, {{1, 1, -1}},         {{-1, -1, -1}},
                               {{1, 1, 1}},  {{1.5f, 1.5f, 1.5f}}, {{-1.5f, 1.5f, 1.5f}}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y << "," << c.scale.z);
        GameObject* fighter = GameObject::Create("Fighter");
        fighter->GetTransform().SetPosition({1, 0, 2});
        fighter->GetTransform().SetLocalEulerAngles({0, 100, 0});
        GameObject* body = GameObject::Create("Body", fighter);
        body->GetTransform().SetLocalScale(c.scale);
        // An arm held out sideways and a little forward, its capsule offset along itself.
        GameObject* arm = GameObject::Create("Arm", body);
        arm->GetTransform().SetLocalPosition({0.3f, 1.4f, 0.1f});
        arm->GetTransform().SetLocalEulerAngles({0, 30, 80});
        auto* capsule = arm->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.05f);
        capsule->SetHeight(0.4f);
        capsule->SetCenter({0, -0.2f, 0});
        auto* rb = arm->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        RunSteps(2);

        EXPECT_LT(AxisMismatch(rb, {0, 1, 0}), 0.01f);
        EXPECT_LT(Gap(rb), 1e-5f);
        // The drawn hand end is solid: a ray straight down at it meets the arm.
        const glm::vec3 hand = arm->GetTransform().TransformPoint({0, -0.35f, 0});
        const auto hit = Physics::Raycast(hand + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Object, arm);
        // Written back by the simulation, the drawn pose stays as authored.
        const glm::quat authored(glm::radians(glm::vec3(0, 30, 80)));
        EXPECT_GT(std::abs(glm::dot(arm->GetTransform().LocalRotation(), authored)), 1.0f - 1e-6f);
        GameObject::DestroyImmediate(fighter);
    }
}

} // namespace
} // namespace PhysicsTesting
