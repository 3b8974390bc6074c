#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {

namespace {
glm::vec3 Signs(const glm::vec3& scale) {
    return {scale.x < 0 ? -1.0f : 1.0f, scale.y < 0 ? -1.0f : 1.0f, scale.z < 0 ? -1.0f : 1.0f};
}

// The turn q seen through the reflection diag(signs): S R S. With an odd number of flips
// S = -S' and S R S = S' R S', a half turn about the unflipped axis (or none), which keeps
// that axis of q's vector part and negates the others.
glm::quat Mirrored(const glm::quat& q, const glm::vec3& signs) {
    if (signs == glm::vec3(1.0f)) return q;
    const glm::vec3 k = signs * (signs.x * signs.y * signs.z);
    return glm::quat(q.w, q.x * k.x, q.y * k.y, q.z * k.z);
}
} // namespace

std::uint64_t Transform::Version() const {
    std::uint64_t newest = _version;
    for (const Transform* p = Parent(); p; p = p->Parent())
        newest = std::max(newest, p->_version);
    return newest;
}

void Transform::World(glm::quat& rotation, glm::vec3& scale) const {
    const Transform* parent = Parent();
    if (!parent) {
        rotation = _localRotation;
        scale = _localScale;
        return;
    }
    parent->World(rotation, scale);
    // parent × child = Rp Sp Rl Sl = Rp (Sp Rl Sp) Sp Sl for the signs of Sp: the mirror moves
    // past the local turn into this object's scale.
    rotation = rotation * Mirrored(_localRotation, Signs(scale));
    scale *= _localScale;
}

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
    glm::quat rotation;
    glm::vec3 scale;
    World(rotation, scale);
    return rotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    if (!parent) {
        SetLocalRotation(world);
        return;
    }
    glm::quat rotation;
    glm::vec3 scale;
    parent->World(rotation, scale);
    SetLocalRotation(Mirrored(glm::inverse(rotation) * world, Signs(scale)));
}

glm::vec3 Transform::LossyScale() const {
    glm::quat rotation;
    glm::vec3 scale;
    World(rotation, scale);
    return scale;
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
