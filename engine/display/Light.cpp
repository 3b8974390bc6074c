/*
 * Validates light settings and keeps one shared list of enabled lights, which OnEnable appends to
 * and OnDisable and the destructor remove from.
 */
#include "engine/display/Light.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
std::vector<Light*>& LiveList() {
    static std::vector<Light*> list;
    return list;
}
bool ValidColor(const glm::vec3& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && c.x >= 0 && c.y >= 0 && c.z >= 0;
}
} // namespace

Light::Light(const glm::vec3& color, float intensity) {
    SetColor(color);
    SetIntensity(intensity);
}

Light::~Light() {
    // Erasing a light that is not in the list does nothing, so this may follow OnDisable.
    std::erase(LiveList(), this);
}

void Light::SetColor(const glm::vec3& rgb) {
    if (!ValidColor(rgb)) throw std::invalid_argument("rgb");
    _color = rgb;
}

void Light::SetIntensity(float intensity) {
    if (!(intensity >= 0.0f) || !std::isfinite(intensity)) throw std::invalid_argument("intensity");
    _intensity = intensity;
}

glm::vec3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

const std::vector<Light*>& Light::Live() {
    // This is the list itself, not a copy: enabling or disabling a light while iterating over it
    // can invalidate the iterators.
    return LiveList();
}

void Light::OnEnable() {
    LiveList().push_back(this);
}

void Light::OnDisable() {
    std::erase(LiveList(), this);
}

} // namespace Engine
