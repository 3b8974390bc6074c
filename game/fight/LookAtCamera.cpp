#include "game/fight/LookAtCamera.h"

#include "engine/display/Camera.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Vellum::HyperCasualTemplate {

void LookAtCamera::Update() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::Transform& view = camera->GetTransform();
    const glm::vec3 forward = glm::normalize(view.Forward());
    // Upright about the world's vertical; a camera looking straight up or down keeps its own up.
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = view.Up();
    GetTransform().SetRotation(glm::quatLookAtLH(forward, up));
}

} // namespace Vellum::HyperCasualTemplate
