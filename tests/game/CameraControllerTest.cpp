// The ring camera: far and near framing, the shake, and objects turned to face the camera.

#include "game/fight/CameraController.h"
#include "game/fight/CameraShake.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/display/Camera.h"
#include "game/fight/LookAtCamera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

using Vellum::HyperCasualTemplate::CameraController;
using Vellum::HyperCasualTemplate::LookAtCamera;

namespace {

// Steps a camera rig frame by frame and measures where the camera looks, how wide it sees and how
// far the rig strays from rest. The fixture puts a camera under an offset rig and hands both to
// the controller. Framing tests set the near flag and advance the physics clock, while shake tests
// start the routine or send a request and compare the rig's local position with the one noted
// beforehand. The last test stands apart, with its own runtime, and checks labels that turn with
// the main camera.
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = Engine::GameObject::Create("Rig");
        // The rig stays inactive until the camera and rig references are set, so the controller
        // does not become active half wired.
        rig->SetActive(false);
        // A resting place away from the origin exposes a shake that ends at zero instead of where
        // it began.
        rig->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        camera = Engine::GameObject::Create("Camera", rig)->AddComponent<Engine::Camera>();
        camera->SetFieldOfView(50.0f);
        controller = rig->AddComponent<CameraController>();
        controller->_camera = camera;
        controller->cameras = rig;
        rig->SetActive(true);
    }

    // Downward tilt of the camera in degrees, from where it looks.
    float Tilt() const {
        // Holds while the camera has no yaw. Looking 20 degrees down gives a forward of about (0,
        // -0.34, 0.94), and atan2(0.34, 0.94) is 20 degrees again.
        const glm::vec3 f = camera->GetTransform().Forward();
        return glm::degrees(std::atan2(-f.y, f.z));
    }
    // Runs frames until the physics clock has advanced `seconds`.
    void RunPhysics(double seconds) {
        // The tiny slack keeps rounding in the summed clock from costing an extra physics step
        // when the time is already reached.
        const double end = Engine::Time::FixedTime() + seconds - 1e-9;
        while (Engine::Time::FixedTime() < end)
            driver.Frame();
    }

    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    Engine::GameObject* rig = nullptr;
    Engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

// One physics step of a transition moves the field of view by at most 25 × 0.3 × 0.02.
constexpr float c_FovStep = 0.2f;
// The tilt spans 6.5 degrees, from 20 to 26.5, so a step moves it by at most 6.5 × 0.3 × 0.02 =
// 0.039, and this tolerance covers two steps.
constexpr float c_TiltStep = 0.1f;

} // namespace

TEST_F(CameraControllerTest, TheLastCreatedControllerIsTheSharedInstance) {
    EXPECT_EQ(CameraController::instance.Get(), controller);
    auto* second = Engine::GameObject::Create("SecondRig")->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::instance.Get(), second);
}

// Until near has been wanted once, the far framing must not touch the camera: after two seconds it
// still has its initial 50 degree view and no tilt.
TEST_F(CameraControllerTest, FarFramingWaitsForAFirstNearTransition) {
    RunPhysics(2.0);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.0f);
    EXPECT_FLOAT_EQ(controller->fieldOfViewDefault, 50.0f);
    EXPECT_FALSE(controller->afterFirstRotate);
    EXPECT_NEAR(Tilt(), 0.0f, 1e-4f);
}

TEST_F(CameraControllerTest, NearAndFarFramingMoveFieldOfViewAndTiltOverThreeAndAThirdSeconds) {
    driver.Frame();
    controller->near = true;
    // Halfway through the near transition, then at its end and beyond.
    RunPhysics(5.0 / 3.0);
    // Near runs from 50 to 65 degrees of view and from 26.5 to 20 of tilt, so halfway is 57.5 and
    // 23.25.
    EXPECT_NEAR(camera->FieldOfView(), 57.5f, c_FovStep);
    EXPECT_NEAR(Tilt(), 23.25f, c_TiltStep);
    RunPhysics(5.0 / 3.0 + 0.1);
    EXPECT_NEAR(camera->FieldOfView(), 65.0f, 1e-4f);
    EXPECT_NEAR(Tilt(), 20.0f, 1e-3f);
    RunPhysics(2.0);
    EXPECT_NEAR(camera->FieldOfView(), 65.0f, 1e-4f) << "held at the end";
    const glm::vec3 forward = camera->GetTransform().Forward();
    const glm::vec3 right = camera->GetTransform().Right();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f) << "no yaw";
    EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "no roll";

    controller->near = false;
    RunPhysics(5.0 / 3.0);
    // Far runs from 65 to 90, so halfway is 77.5. Its wider span moves further in each step, hence
    // the doubled tolerance.
    EXPECT_NEAR(camera->FieldOfView(), 77.5f, c_FovStep * 2);
    EXPECT_NEAR(Tilt(), 23.25f, c_TiltStep);
    RunPhysics(5.0 / 3.0 + 0.1);
    EXPECT_NEAR(camera->FieldOfView(), 90.0f, 1e-4f);
    EXPECT_NEAR(Tilt(), 26.5f, 1e-3f);

    // Wanting near again starts that transition from its beginning.
    controller->near = true;
    RunPhysics(0.04);
    // The view jumps from 90 back to near's starting 50 instead of easing from where it was. Two
    // steps then add 15 × 0.3 × 0.04 = 0.18, within the tolerance of 0.4.
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, 2 * c_FovStep);
    EXPECT_NEAR(Tilt(), 26.5f, 2 * c_TiltStep);
}

TEST_F(CameraControllerTest, AShakeMovesTheRigWithinItsRadiusForItsTimeAndReturnsItExactly) {
    Engine::Random::InitState(3);
    const glm::vec3 start = rig->GetTransform().LocalPosition();
    const double begin = Engine::Time::GameTime();
    controller->StartRoutine(controller->Shake());
    float farthest = 0.0f;
    double lastShaken = begin;
    // Thirty frames last half a second, well beyond the 0.2 s shake, so the loop also sees the rig
    // come to rest.
    for (int frame = 0; frame < 30; ++frame) {
        const glm::vec3 p = rig->GetTransform().LocalPosition();
        const float offset = glm::length(p - start);
        EXPECT_LE(offset, 0.1f + 1e-5f);
        farthest = std::max(farthest, offset);
        if (p != start) lastShaken = Engine::Time::GameTime();
        driver.Frame();
    }
    EXPECT_GT(farthest, 0.02f) << "it did shake";
    // Exact equality demands that the resting position is put back as stored, since undoing summed
    // offsets could leave a rounding error.
    EXPECT_EQ(rig->GetTransform().LocalPosition(), start);
    // It shakes for 0.2 s, give or take a frame.
    EXPECT_NEAR(lastShaken - begin, 0.2, 1.5 / 60);
}

TEST_F(CameraControllerTest, OverlappingShakesReturnTheRigToWhereItRested) {
    const glm::vec3 start = rig->GetTransform().LocalPosition();
    controller->StartRoutine(controller->Shake());
    driver.Frame();
    driver.Frame();
    // The rig must be off its rest here, or the second shake would have no displaced position to
    // mistake for the resting one.
    ASSERT_NE(rig->GetTransform().LocalPosition(), start);
    controller->StartRoutine(controller->Shake()); // a second throw while the first still shakes
    for (int frame = 0; frame < 30; ++frame)
        driver.Frame();
    EXPECT_EQ(rig->GetTransform().LocalPosition(), start);
}

TEST_F(CameraControllerTest, AShakeCutShortByDisablingTheRigLeavesItAtRest) {
    const glm::vec3 start = rig->GetTransform().LocalPosition();
    controller->StartRoutine(controller->Shake());
    driver.Frame();
    controller->SetEnabled(false);
    // No frame follows the disabling, so the rig has to be put back by that call itself.
    EXPECT_EQ(rig->GetTransform().LocalPosition(), start);
}

TEST_F(CameraControllerTest, AShakeRequestedByTheFightShakesOnlyTheSharedControllersRig) {
    const glm::vec3 start = rig->GetTransform().LocalPosition();
    auto* newRig = Engine::GameObject::Create("NewRig");
    auto* newer = newRig->AddComponent<CameraController>();
    // The newer controller shakes its own object, which rests at the origin, so the two rigs can
    // be told apart by position.
    newer->cameras = newRig;
    ASSERT_EQ(CameraController::instance.Get(), newer);

    Vellum::HyperCasualTemplate::Infos::CameraShake::Request();
    driver.Frame();
    EXPECT_EQ(rig->GetTransform().LocalPosition(), start) << "only the shared controller answers";
    EXPECT_NE(newRig->GetTransform().LocalPosition(), glm::vec3(0.0f));
    for (int frame = 0; frame < 30; ++frame)
        driver.Frame();
    EXPECT_EQ(newRig->GetTransform().LocalPosition(), glm::vec3(0.0f));

    // A disabled controller does not answer, even as the shared one.
    newer->SetEnabled(false);
    Vellum::HyperCasualTemplate::Infos::CameraShake::Request();
    driver.Frame();
    EXPECT_EQ(newRig->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST(LookAtCameraTest, ObjectsLookTheWayTheMainCameraLooksAndStayUpright) {
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    auto* view = Engine::GameObject::Create("MainCamera");
    view->SetTag(Engine::Camera::kMainCameraTag);
    view->AddComponent<Engine::Camera>();
    auto* parent = Engine::GameObject::Create("Turned");
    // The parent's yaw and roll show whether the label is turned in world space; a rotation set
    // only locally would be skewed by them.
    parent->GetTransform().SetEulerAngles({0.0f, 70.0f, 15.0f});
    auto* label = Engine::GameObject::Create("Label", parent);
    label->AddComponent<LookAtCamera>();

    // The second view is rolled by 30 degrees, which the label must not copy, and the third looks
    // along the vertical.
    const glm::vec3 angles[] = {{20.0f, 35.0f, 0.0f}, {-10.0f, 200.0f, 30.0f}, {90.0f, 0.0f, 0.0f}};
    for (const auto& a : angles) {
        view->GetTransform().SetEulerAngles(a);
        driver.Frame();
        const glm::vec3 want = view->GetTransform().Forward();
        const glm::vec3 got = label->GetTransform().Forward();
        EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
        // Skipped for the vertical view, where the forward direction alone does not settle which
        // way is right.
        if (std::abs(want.y) < 0.99f) EXPECT_NEAR(label->GetTransform().Right().y, 0.0f, 1e-4f) << "upright";
    }
}
