#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

using Detail::BodyKind;
using Detail::ToBt;
using Detail::ToGlm;

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Rigidbody::~Rigidbody() {
    // _world is still set only if OnDisable has not run since the last OnEnable.
    if (_world) _world->Impl().Forget(*this);
}

void Rigidbody::OnEnable() {
    // Remembered, so that removal goes to the world that took the body even if Current() has
    // changed by then.
    _world = &PhysicsWorld::Current();
    _world->Impl().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (!_world) return;
    _world->Impl().RemoveRigidbody(*this);
    _world = nullptr;
    // Cleared last, so only a velocity set after the disable is still stored at the next enable.
    _velocity = glm::vec3(0.0f);
    _angularVelocity = glm::vec3(0.0f);
}

// Only flags the record, so several setters in a row share one rebuild.
void Rigidbody::Changed() {
    if (_record) _world->Impl().MarkDirty(*_record);
}

// Returns null while the body is out of the simulation, so callers must test the result.
Detail::BodyRecord* Rigidbody::Built() const {
    if (_record && _record->dirty) _world->Impl().Flush();
    return _record;
}

void Rigidbody::SetMass(float mass) {
    // NaN fails every comparison, so the negated test rejects it along with zero and negatives;
    // isfinite then catches infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) throw std::invalid_argument("mass");
    if (mass == _mass) return;
    _mass = mass;
    Changed();
}

glm::vec3 Rigidbody::Velocity() const {
    return _record ? ToGlm(_record->native->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) throw std::invalid_argument("velocity");
    if (auto* r = Built()) {
        r->native->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so a non-zero velocity has to wake it. Setting
        // zero leaves a sleeper asleep.
        if (velocity != glm::vec3(0.0f)) r->native->activate(true);
    } else {
        _velocity = velocity;
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _record ? ToGlm(_record->native->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) throw std::invalid_argument("velocity");
    if (auto* r = Built()) {
        r->native->setAngularVelocity(ToBt(velocity));
        if (velocity != glm::vec3(0.0f)) r->native->activate(true);
    } else {
        _angularVelocity = velocity;
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _kinematic) return;
    _kinematic = kinematic;
    if (_record && !kinematic) _record->leftKinematic = true;
    Changed();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Finite(position)) throw std::invalid_argument("position");
    if (_record) _record->movePosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
        !std::isfinite(rotation.z) || glm::length(rotation) < 1e-6f)
        throw std::invalid_argument("rotation");
    if (_record) _record->moveRotation = glm::normalize(rotation);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detect == _detectCollisions) return;
    _detectCollisions = detect;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == _useGravity) return;
    _useGravity = use;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) throw std::invalid_argument("drag");
    // No Changed() here: drag is not part of the shape, mass, kind or filter that a rebuild
    // covers.
    _drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) throw std::invalid_argument("drag");
    _angularDrag = drag;
}

void Rigidbody::Sleep() {
    auto* r = Built();
    if (!r || r->kind != BodyKind::Dynamic) return;
    // It sleeps where its transform is now: a pose set just before is not a move that wakes it.
    if (r->version != GetTransform().Version()) _world->Impl().Place(*r);
    r->native->forceActivationState(ISLAND_SLEEPING);
    r->native->setLinearVelocity(btVector3(0, 0, 0));
    r->native->setAngularVelocity(btVector3(0, 0, 0));
    r->native->clearForces();
}

void Rigidbody::WakeUp() {
    if (auto* r = Built(); r && r->kind == BodyKind::Dynamic) r->native->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet has merely marked as ready for sleep still counts as awake.
    return _record && _record->kind == BodyKind::Dynamic &&
           _record->native->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) throw std::invalid_argument("force");
    // Must be flushed first: Bullet divides by its own stored mass while the code below multiplies
    // by _mass, and the two have to agree.
    auto* r = Built();
    if (!r || r->kind != BodyKind::Dynamic) return;
    btRigidBody& body = *r->native;
    const btVector3 f = ToBt(force);
    // With mass 2 and f = (10, 0, 0), Force accelerates by 5 and Acceleration by 10, while Impulse
    // adds 5 to the velocity at once and VelocityChange adds 10.
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body.applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + f);
        break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!Finite(force)) throw std::invalid_argument("force");
    if (!Finite(worldPoint)) throw std::invalid_argument("worldPoint");
    auto* r = Built();
    if (!r || r->kind != BodyKind::Dynamic) return;
    btRigidBody& body = *r->native;
    const btVector3 f = ToBt(force);
    // Bullet wants the offset from the centre of mass in world axes, not the point itself. A point
    // at the centre gives a zero arm and so no spin.
    const btVector3 arm = ToBt(worldPoint) - body.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        body.applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        body.applyForce(f * _mass, arm);
        break;
    case ForceMode::Impulse:
        body.applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        // Applied as an impulse rather than by setting the velocity, so that an off-centre point
        // also changes the spin.
        body.applyImpulse(f * _mass, arm);
        break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque)) throw std::invalid_argument("torque");
    auto* r = Built();
    if (!r || r->kind != BodyKind::Dynamic) return;
    btRigidBody& body = *r->native;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // Inertia plays no part: t = (0, 2, 0) adds 2 rad/s about the world y axis to a body of
        // any shape.
        body.setAngularVelocity(body.getAngularVelocity() + t);
        break;
    }
    body.activate(true);
}

glm::vec3 Rigidbody::Position() const {
    // Bullet's body origin is returned unshifted, so the centre of mass and the object's pivot are
    // treated as one point.
    return _record ? ToGlm(_record->native->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return _record ? ToGlm(_record->native->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

} // namespace Engine
