/*
 * Finds the live cameras and converts points between world, viewport and screen space. The live
 * list is rebuilt from the loaded scenes on each request, while one counter shared by the cameras
 * tells callers when a kept list is stale. World points pass through the view and projection
 * matrices to viewport coordinates, then scale to pixels. The way back uses the field of view and
 * the inverse view matrix, and rays are built on it.
 */
#include "engine/display/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/display/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

std::uint64_t g_setVersion = 1;

// Live cameras in scene order: loaded scenes in turn, each depth-first from its roots.
std::vector<Camera*> LiveCameras() {
    std::vector<Camera*> out;
    if (!Runtime::Exists()) return out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            for (Camera* camera : root->GetComponentsInChildren<Camera>())
                if (camera->IsActiveAndEnabled()) out.push_back(camera);
    return out;
}

} // namespace

Camera* Camera::Main() {
    for (Camera* camera : LiveCameras())
        if (camera->GetGameObject().CompareTag(kMainCameraTag)) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras = LiveCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
    return cameras;
}

std::uint64_t Camera::LiveSetVersion() {
    return g_setVersion;
}

void Camera::SetDepth(float depth) {
    // Setting the depth it already has leaves the counter alone, so kept lists stay valid.
    if (depth != _depth) ++g_setVersion;
    _depth = depth;
}

void Camera::OnEnable() {
    ++g_setVersion;
}

void Camera::OnDisable() {
    ++g_setVersion;
}

void Camera::SetFieldOfView(float degrees) {
    // The negated range test makes NaN fail too.
    if (!(degrees > 0.0f && degrees < 180.0f)) throw std::invalid_argument("degrees");
    _fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Both planes are checked before either is stored, so a throw leaves the old pair intact.
    if (!(nearPlane > 0.0f) || !std::isfinite(nearPlane)) throw std::invalid_argument("nearPlane");
    if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) throw std::invalid_argument("farPlane");
    _near = nearPlane;
    _far = farPlane;
}

bool Camera::RendersLayer(int layer) const {
    // Shifting a 32-bit mask by a negative count or by 32 and more is undefined. With mask 5
    // (binary 101), layers 0 and 2 give true and layer 1 false.
    if (layer < 0 || layer > 31) throw std::invalid_argument("layer");
    return (_cullingMask >> layer) & 1u;
}

int Camera::PixelWidth() const {
    return _target ? _target->Width() : Screen::Width();
}
int Camera::PixelHeight() const {
    return _target ? _target->Height() : Screen::Height();
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Forward and up are turned by the same rotation, so they stay perpendicular and lookAtLH
    // never gets an up vector parallel to the view direction.
    const glm::vec3 eye = t.Position();
    const glm::quat rotation = t.Rotation();
    // Scale on the camera's object does not distort the view.
    return glm::lookAtLH(eye, eye + rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::CameraToWorldMatrix() const {
    return glm::inverse(WorldToCameraMatrix());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _near, _far);
}

// clip.w equals the view-space z, so the divide brings visible points to -1..1 and the last step
// to 0..1. The returned z is view.z, not the clip depth, because ViewportToWorldPoint needs a
// distance.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has no projection; keep the result finite.
    const float w = std::abs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

// With 90 degrees, aspect 2 and viewport (1, 0.5, 10), tanHalf is 1 and the view-space point is
// (20, 0, 10). With z = 0, every viewport position lands on the camera itself.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    const float z = viewport.z;
    const glm::vec3 view{(viewport.x * 2.0f - 1.0f) * tanHalf * Aspect() * z,
                         (viewport.y * 2.0f - 1.0f) * tanHalf * z, z};
    return glm::vec3(CameraToWorldMatrix() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()),
            screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    // The near distance is above zero, so this point differs from the camera position and
    // normalize gets a usable vector.
    const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, _near});
    return {onNear, glm::normalize(onNear - GetTransform().Position())};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace Engine
