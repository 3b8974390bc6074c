/*
 * Combines placements recursively from an object up to its root, with the parent's part on the
 * left. A root object has no parent, so its local values are its world values. The world setters
 * run the other way: they remove the parent's part, then store through the local setters.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* parent = _owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const {
    // Angles are derived from the quaternion, so they may differ from those that were set: 270
    // about X reads back as about -90, the same orientation.
    return glm::degrees(glm::eulerAngles(_localRotation));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

glm::mat4 Transform::LocalMatrix() const {
    // Built as translation * rotation * scale, so a point is scaled first, then rotated, then
    // moved. Another order would scale or rotate the offset as well.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    // Only the parent's matrix applies, since an object's own rotation and scale don't move its
    // origin. With an unrotated parent at x = 10 and scale 2, local x = 1 gives world x = 12.
    return parent ? glm::vec3(parent->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f))
                  : _localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    // Solves parent * local = world for local. With a parent turned 30 degrees about Y, a world
    // turn of 90 stores a local turn of 60.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplies per axis and ignores rotations, so under a rotated parent with uneven scale it
    // only approximates the real stretch.
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::EulerAngles() const {
    return glm::degrees(glm::eulerAngles(Rotation()));
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    const glm::vec3 from = Position();
    const glm::vec3 dir = worldTarget - from;
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it was.
    if (glm::length(dir) < 1e-6f) return;
    // Forward is +Z, as for cameras and fighters facing each other.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

} // namespace Engine
