#include "PhysicsTestSupport.h"

#include <functional>

namespace PhysicsTesting {
namespace {

class KinematicMotionTest : public PhysicsTest {};

struct TeleportCase {
    const char* what;
    // Sets transforms so that the kinematic mover, 10 m off, lands overlapping the resting box
    // by 1 cm.
    std::function<void(Rigidbody* mover, GameObject* holder)> teleport;
};

// A chair reset by its starter, a pooled body part spawned elsewhere: setting a transform is a
// teleport, never a 500 m/s hit on what the body lands next to, nor a speed it keeps when it
// turns dynamic.
TEST_F(KinematicMotionTest, TeleportsGiveNoSpeedToTheBodyOrToWhatItLandsNextTo) {
    const TeleportCase cases[] = {
        {"its own transform",
         [](Rigidbody* m, GameObject*) {
             m->GetTransform().SetPosition({-0.99f, 0.5f, 0});
         }},
        {"its parent",
         [](Rigidbody*, GameObject* h) {
             h->GetTransform().SetPosition({0, 0, 0});
         }},
        {"a parent's turn",
         [](Rigidbody*, GameObject* h) {
             h->GetTransform().SetPosition({0, 0, -1.98f});
             h->GetTransform().SetLocalEulerAngles({0, 90, 0});
         }},
    };
    for (const TeleportCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* floor = Floor(0.0f);
        Rigidbody* resting = Box({0, 0.5f, 0}, 1.0f, "Resting");
        GameObject* holder = GameObject::Create("Holder");
        holder->GetTransform().SetPosition({-10.0f, 0, 0});
        Rigidbody* mover = Box({-10.99f, 0.5f, 0}, 1.0f, "Mover");
        mover->GetGameObject().SetParent(holder);
        mover->SetKinematic(true);
        driver.RunSeconds(1.0);

        c.teleport(mover, holder);
        RunSteps(1);
        EXPECT_LT(glm::length(resting->Velocity()), 1.0f);
        mover->SetKinematic(false);
        RunSteps(1);
        EXPECT_LT(glm::length(mover->Velocity()), 1.0f);
        driver.RunSeconds(1.0);
        EXPECT_LT(glm::length(resting->GetTransform().Position() - glm::vec3(0, 0.5f, 0)), 0.1f);
        for (GameObject* go : {floor, &resting->GetGameObject(), holder})
            GameObject::DestroyImmediate(go);
    }
}

TEST_F(KinematicMotionTest, TravelDuringAStepPushesButIsNotKeptWhenTurnedDynamic) {
    auto* mover = Box({0, 5, 0}, 1.0f, "Mover");
    mover->SetKinematic(true);
    RunSteps(1);
    mover->MovePosition({0.2f, 5, 0}); // 10 m/s over one step
    RunSteps(1);
    EXPECT_NEAR(mover->GetTransform().Position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(mover->Velocity().x, 10.0f, 0.01f);
    mover->SetKinematic(false);
    RunSteps(1);
    EXPECT_LT(glm::length(mover->Velocity()), 0.5f); // only the step's fall
    EXPECT_NEAR(mover->GetTransform().Position().x, 0.2f, 1e-5f);
}

} // namespace
} // namespace PhysicsTesting
