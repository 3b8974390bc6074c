/*
 * Keeps colliders registered with a physics world while they are enabled and reports geometry
 * edits to it. OnEnable remembers the world it joined, and that pointer doubles as the registered
 * flag for OnDisable, Changed and the destructor. Setters validate, store, then call Changed,
 * while Shape packs the stored values into a plain description.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
bool NonNegative(float v) {
    // NaN fails the comparison and infinity fails the second test; zero is accepted, so flat boxes
    // and zero radii are valid.
    return v >= 0.0f && std::isfinite(v);
}
} // namespace

// Covers destruction while still registered; after OnDisable the pointer is null and nothing is
// left to do.
Collider::~Collider() {
    if (_world) _world->Impl().Forget(*this);
}

void Collider::OnEnable() {
    // Storing the world means later calls reach the one this collider joined, even if Current()
    // has since changed.
    _world = &PhysicsWorld::Current();
    _world->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (!_world) return;
    _world->Impl().RemoveCollider(*this);
    _world = nullptr;
}

void Collider::Changed() {
    // While disabled, an edit is only stored.
    if (_world) _world->Impl().MarkDirty(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        throw std::invalid_argument("center");
    _center = center;
    Changed();
}

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    // A disabled or inactive body counts as none.
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!NonNegative(size.x) || !NonNegative(size.y) || !NonNegative(size.z))
        throw std::invalid_argument("size");
    _size = size;
    Changed();
}

ColliderShape BoxCollider::Shape() const {
    // Fields that belong to other kinds keep their defaults; Type tells the reader which ones
    // apply.
    ColliderShape s;
    s.Type = ColliderShape::Kind::Box;
    s.Center = Center();
    s.Size = _size;
    return s;
}

void SphereCollider::SetRadius(float radius) {
    if (!NonNegative(radius)) throw std::invalid_argument("radius");
    _radius = radius;
    Changed();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.Type = ColliderShape::Kind::Sphere;
    s.Center = Center();
    s.Radius = _radius;
    return s;
}

void CapsuleCollider::SetRadius(float radius) {
    if (!NonNegative(radius)) throw std::invalid_argument("radius");
    _radius = radius;
    Changed();
}

// Not checked against the radius, so the two can be set in either order.
void CapsuleCollider::SetHeight(float height) {
    if (!NonNegative(height)) throw std::invalid_argument("height");
    _height = height;
    Changed();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) throw std::invalid_argument("direction");
    _direction = direction;
    Changed();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.Type = ColliderShape::Kind::Capsule;
    s.Center = Center();
    s.Radius = _radius;
    s.Height = _height;
    s.Direction = _direction;
    return s;
}

} // namespace Engine
