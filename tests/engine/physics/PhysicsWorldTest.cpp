/*
 * Checks how a physics world is created, kept apart from others and torn down along with its
 * runtime, and how scenes, time scale and repeated runs affect it. Several tests build a second
 * Runtime inside the fixture's own; while it lives, the static Physics and PhysicsWorld calls
 * answer for it, and when it ends they answer for the outer one again.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace PhysicsTesting {
namespace {

class PhysicsWorldTest : public PhysicsTest {};

TEST_F(PhysicsWorldTest, WorldIsMadeOnFirstUseAndBelongsToItsRuntime) {
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    Box({0, 0, 0});
    PhysicsWorld* mine = PhysicsWorld::Find();
    ASSERT_NE(mine, nullptr);
    Physics::SetGravity({0, 0, 0});
    // Set as (1, 2) here and read back as (2, 1) at the end, so the pair must count in either
    // order.
    Physics::IgnoreLayerCollision(1, 2);
    {
        Runtime other;
        EXPECT_EQ(PhysicsWorld::Find(), nullptr);
        EXPECT_NE(&PhysicsWorld::Current(), mine);
        EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -9.81f, 0));
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
        // Must not leak out: the outer world still has to report zero gravity once this runtime is
        // gone.
        Physics::SetGravity({0, 5, 0});
    }
    EXPECT_EQ(PhysicsWorld::Find(), mine);
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 1));
}

// The runtime ends while it still owns a jointed pair, an object kept across scene loads, an
// inactive one and one whose destruction is pending. Tearing all of that down in one go is the
// real test; the checks after it only confirm a clean start.
TEST_F(PhysicsWorldTest, WorldGoesWithItsRuntimeWhateverIsStillAlive) {
    {
        Runtime doomed;
        HeadlessDriver frames(doomed, 1.0 / 60.0);
        Floor(0.0f);
        auto* a = Box({0, 2, 0});
        auto* b = Box({0, 3.5f, 0});
        b->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(a);
        GameObject* kept = GameObject::Create("Kept");
        kept->AddComponent<SphereCollider>();
        kept->AddComponent<Rigidbody>();
        GameObject::DontDestroyOnLoad(kept);
        GameObject* hidden = GameObject::Create("Hidden");
        hidden->SetActive(false);
        hidden->AddComponent<BoxCollider>();
        frames.RunSeconds(0.5);
        GameObject::Destroy(&a->GetGameObject()); // pending at the end
    }
    // A runtime made afterwards starts from nothing.
    Runtime fresh;
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -9.81f, 0));
}

TEST_F(PhysicsWorldTest, UnloadingASceneTakesItsBodiesOut) {
    Scene& arena = SceneManager::CreateScene("Arena");
    SceneManager::SetActiveScene(arena);
    // The floor goes into whichever scene is active, here Arena, while the box below is made in
    // Other. Unloading Arena therefore removes only the support.
    Floor(0.0f);
    Scene& other = SceneManager::CreateScene("Other");
    SceneManager::SetActiveScene(other);
    auto* body = Box({0, 2, 0});
    driver.RunSeconds(1.5);
    EXPECT_NEAR(Y(body), 0.5f, 0.02f);
    SceneManager::UnloadScene(arena);
    driver.RunSeconds(1.0);
    // The box had come to rest, so losing the floor must set it moving again.
    EXPECT_LT(Y(body), -1.0f);
}

TEST_F(PhysicsWorldTest, NoStepsWhileTimeIsFrozen) {
    auto* body = Box({0, 5, 0});
    driver.Frame();
    const long before = Steps();
    Time::SetTimeScale(0.0);
    driver.RunSeconds(1.0);
    EXPECT_EQ(Steps(), before);
    const float y = Y(body);
    Time::SetTimeScale(1.0);
    driver.RunSeconds(0.5);
    EXPECT_LT(Y(body), y);
}

TEST_F(PhysicsWorldTest, SameInputsGiveTheSameOutcome) {
    // Captures nothing, so it cannot call the fixture's Floor() and builds the same slab itself. A
    // runtime of its own keeps the two runs from sharing state, and positions are returned by
    // value because the bodies die with it.
    auto run = [] {
        Runtime local;
        HeadlessDriver frames(local, 1.0 / 60.0);
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i) {
            GameObject* go = GameObject::Create("Chair");
            // Each chair is higher, further along and more tilted than the last: chair 5 starts at
            // (1.5, 6.5, 0.5) and moves at -0.5 along x while chair 0 moves at +1.
            go->GetTransform().SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            go->GetTransform().SetEulerAngles({10.0f * i, 20.0f * i, 0});
            go->AddComponent<BoxCollider>()->SetSize({0.5f, 1.0f, 0.5f});
            auto* body = go->AddComponent<Rigidbody>();
            body->SetVelocity({1.0f - 0.3f * i, 0, 0.5f});
            bodies.push_back(body);
        }
        frames.RunSeconds(3.0);
        std::vector<glm::vec3> out;
        for (Rigidbody* b : bodies)
            out.push_back(b->GetTransform().Position());
        return out;
    };
    // Compared exactly, with no tolerance: a difference in the last bit of one coordinate fails.
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace PhysicsTesting
