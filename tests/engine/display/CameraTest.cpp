/*
 * Checks Camera's conversions between world, viewport and screen space, its picking rays, how
 * cameras are found and ordered, and which settings it rejects. Expected points are worked out by
 * hand from the field of view and aspect ratio, then compared within a tolerance. Viewport
 * coordinates run from 0 to 1 from the bottom left, screen coordinates are the same scaled to
 * pixels, and z carries the distance along the view axis in both.
 */
#include "engine/display/Camera.h"
#include "engine/core/Engine.h"
#include "engine/display/Screen.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // Screen settings are static and outlive a test. Resetting them before and after keeps a
    // changed resolution, such as 1920 by 1080 below, from shifting the results of other tests,
    // which rely on 540 by 960.
    CameraTest() { Screen::ResetToDefaults(); }
    ~CameraTest() override { Screen::ResetToDefaults(); }

    Camera* MakeCamera(const std::string& name, const glm::vec3& position, const glm::vec3& lookAt) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->GetTransform().LookAt(lookAt);
        return go->AddComponent<Camera>();
    }

    Runtime rt;
    // 60 degrees vertical: the top edge at distance d is d * tan(30 degrees) above the axis.
    const float tan30 = std::tan(glm::radians(30.0f));
    const float aspect = 540.0f / 960.0f;
};

// The right and up axes are written out rather than read from the camera, so a wrongly oriented
// camera cannot confirm itself.
struct PoseCase {
    const char* label;
    glm::vec3 cameraPosition;
    glm::vec3 lookAt;
    glm::vec3 right; // the camera's right, for building points
    glm::vec3 up;
};

TEST_F(CameraTest, WorldToViewportAndScreenAtKnownPoses) {
    const std::vector<PoseCase> poses{
        {"at the origin looking along +Z", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"from +X looking back at the origin (right is +Z)", {10, 2, 0}, {0, 2, 0}, {0, 0, 1}, {0, 1, 0}},
        {"from behind and above, looking down 45 degrees",
         {0, 10, -10},
         {0, 0, 0},
         {1, 0, 0},
         glm::normalize(glm::vec3(0, 1, 1))},
    };
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.label);
        Camera* camera = MakeCamera("Cam", pose.cameraPosition, pose.lookAt);
        const glm::vec3 forward = glm::normalize(pose.lookAt - pose.cameraPosition);
        const glm::vec3 ahead = pose.cameraPosition + forward * 10.0f;
        // At distance 10 the view reaches 10 * tan30 above the axis, and that times the aspect to
        // the right. The top point therefore lands at viewport y 1 and screen y 960. Going half as
        // far down and left gives 0.25 on both axes, which is 135 and 240 pixels.
        const glm::vec3 top = ahead + pose.up * (10.0f * tan30);
        const glm::vec3 rightEdge = ahead + pose.right * (10.0f * tan30 * aspect);
        const glm::vec3 bottomLeftQuarter =
            ahead - pose.up * (5.0f * tan30) - pose.right * (5.0f * tan30 * aspect);

        ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 10.0f}, 1e-5f);
        ExpectNear(camera->WorldToViewportPoint(top), {0.5f, 1.0f, 10.0f}, 1e-5f);
        ExpectNear(camera->WorldToViewportPoint(rightEdge), {1.0f, 0.5f, 10.0f}, 1e-5f);
        ExpectNear(camera->WorldToViewportPoint(bottomLeftQuarter), {0.25f, 0.25f, 10.0f}, 1e-5f);
        // A point behind the camera keeps a negative z, which lets callers tell it from one in
        // front.
        EXPECT_NEAR(camera->WorldToViewportPoint(pose.cameraPosition - forward * 4.0f).z, -4.0f, 1e-5f);

        ExpectNear(camera->WorldToScreenPoint(top), {270.0f, 960.0f, 10.0f}, 1e-3f);
        ExpectNear(camera->WorldToScreenPoint(bottomLeftQuarter), {135.0f, 240.0f, 10.0f}, 1e-3f);
        GameObject::DestroyImmediate(&camera->GetGameObject());
    }
}

TEST_F(CameraTest, RenderTextureTargetSetsAspectAndPixels) {
    Camera* camera = MakeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    camera->SetTargetTexture(std::make_shared<RenderTexture>(200, 100, 24, 4, "Portrait"));
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // A 200 by 100 target has an aspect of 2, so the right edge lies twice as far out as the top
    // edge and maps to x 200, with y 50 halfway up. Screen size plays no part until the target is
    // removed.
    const glm::vec3 rightEdge{10.0f * tan30 * 2.0f, 0, 10};
    ExpectNear(camera->WorldToScreenPoint(rightEdge), {200.0f, 50.0f, 10.0f}, 1e-3f);

    camera->SetTargetTexture(nullptr);
    Screen::SetResolution(1920, 1080);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, ViewportToWorldInvertsWorldToViewport) {
    Camera* camera = MakeCamera("Cam", {3, -2, 5}, {-1, 4, 20});
    camera->GetTransform().SetLocalScale({2, 3, 4}); // scale must not distort the view
    camera->SetFieldOfView(45.0f);
    const std::vector<glm::vec3> points{{0, 0, 30}, {-4, 7, 18}, {6, -1, 40}, {3.5f, -1.5f, 9}};
    // The round trip works because z keeps the distance; x and y alone would describe a whole line
    // of points. All four points lie in front of the tilted camera.
    for (const glm::vec3& p : points) {
        const glm::vec3 viewport = camera->WorldToViewportPoint(p);
        ExpectNear(camera->ViewportToWorldPoint(viewport), p, 1e-3f);
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f);
    }
    EXPECT_NEAR(camera->WorldToViewportPoint(camera->ViewportToWorldPoint({0.1f, 0.9f, 7})).y, 0.9f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePixel) {
    Camera* camera = MakeCamera("Cam", {1, 2, 3}, {1, 2, 13});
    camera->SetClipPlanes(0.5f, 100.0f);
    const Ray centre = camera->ScreenPointToRay({270, 480, 0});
    // The camera stands at z 3 and looks along +Z, so a near plane of 0.5 puts the origin at 3.5.
    // Pixel 270, 480 is the middle of the screen.
    ExpectNear(centre.origin, {1, 2, 3.5f}, 1e-5f);
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f);

    const glm::vec3 target{4, -1, 20};
    const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
    // Projects the target onto the ray to get the distance to its nearest point. If that point
    // equals the target, the ray passes through it. The projection is a true distance only because
    // the direction has unit length, as checked just before.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* side = MakeCamera("Side", {0, 0, 0}, {0, 0, 1});
    Camera* first = MakeCamera("First", {0, 0, 0}, {0, 0, 1});
    first->GetGameObject().SetTag(Camera::kMainCameraTag);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "untagged or disabled cameras do not count";

    Scene& later = SceneManager::CreateScene("Later");
    GameObject* holder = GameObject::CreateIn(later, "Rig");
    GameObject* nested = GameObject::Create("Second", holder);
    nested->SetTag(Camera::kMainCameraTag);
    Camera* second = nested->AddComponent<Camera>();
    // The search has to go past the disabled camera into the next scene, and below an untagged
    // root to its child.
    EXPECT_EQ(Camera::Main(), second);

    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first) << "the earlier scene is searched first";
    // An inactive object rules out its camera even though the component itself is still enabled.
    first->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    side->GetGameObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), side);
}

TEST_F(CameraTest, AllCamerasAreSortedByDepthKeepingSceneOrderForTies) {
    Camera* a = MakeCamera("A", {0, 0, 0}, {0, 0, 1});
    Camera* b = MakeCamera("B", {0, 0, 0}, {0, 0, 1});
    Camera* c = MakeCamera("C", {0, 0, 0}, {0, 0, 1});
    Camera* d = MakeCamera("D", {0, 0, 0}, {0, 0, 1});
    a->SetDepth(5);
    b->SetDepth(-1);
    c->SetDepth(5);
    d->SetDepth(0);
    // Depths sort ascending as -1, 0, 5, 5. A and C tie at 5 and stay in scene order, so the sort
    // has to be stable.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, d, a, c}));
    d->SetEnabled(false);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a, c}));
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* camera = MakeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(camera->RendersLayer(0));
    EXPECT_TRUE(camera->RendersLayer(31));
    // Bit n of the mask stands for layer n. The unsigned literal matters for bit 31, the sign bit
    // of a 32-bit int.
    camera->SetCullingMask((1u << 5) | (1u << 31));
    EXPECT_FALSE(camera->RendersLayer(0));
    EXPECT_TRUE(camera->RendersLayer(5));
    EXPECT_TRUE(camera->RendersLayer(31));
}

TEST_F(CameraTest, InvalidSettingsRaiseArgumentErrorsNamingTheParameter) {
    Camera* camera = MakeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limits themselves are invalid: a field of view of 0 or 180 degrees, a near plane at 0,
    // and a far plane equal to the near one. NaN and infinity are refused too.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] { camera->SetFieldOfView(0); }, "degrees"},
        {[&] { camera->SetFieldOfView(180); }, "degrees"},
        {[&] { camera->SetFieldOfView(nan); }, "degrees"},
        {[&] { camera->SetClipPlanes(0, 10); }, "nearPlane"},
        {[&] { camera->SetClipPlanes(1, 1); }, "farPlane"},
        {[&] { camera->SetClipPlanes(1, std::numeric_limits<float>::infinity()); }, "farPlane"},
        {[&] { camera->RendersLayer(32); }, "layer"},
        {[&] { camera->RendersLayer(-1); }, "layer"},
        {[] { RenderTexture(0, 10); }, "width"},
        {[] { RenderTexture(10, -1); }, "height"},
        {[] { RenderTexture(10, 10, 8); }, "depthBits"},
        {[] { RenderTexture(10, 10, 24, 3); }, "antiAliasing"},
    };
    for (const auto& [call, parameter] : cases) {
        SCOPED_TRACE(parameter);
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            // The whole message must be the parameter's name. Comparing with a std::string checks
            // the text, not the pointer.
            EXPECT_EQ(e.what(), parameter);
        }
    }
    // Rejected calls must leave the camera unchanged. SetClipPlanes(1, 1) passes a valid near
    // plane with a bad far one, so both have to be checked before either is stored; otherwise the
    // near plane would now be 1.
    EXPECT_EQ(camera->FieldOfView(), 60.0f);
    EXPECT_EQ(camera->NearClipPlane(), 0.3f);
}

} // namespace
} // namespace Engine::Testing
