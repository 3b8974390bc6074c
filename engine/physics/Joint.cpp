/*
 * Keeps the settings of the joint components and passes their changes to the physics world.
 * Setters check their input, store it and call Changed(), which marks the joint's record dirty;
 * the Bullet constraint itself is rebuilt later, when the world flushes its changes. OnEnable
 * registers the joint and OnDisable takes it out, so on a disabled joint a setter only stores its
 * value.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool InRange(float degrees, float low, float high) {
    return std::isfinite(degrees) && degrees >= low && degrees <= high;
}
} // namespace

Joint::~Joint() {
    // A _world still set means OnDisable has not run, so the world drops its record before the
    // joint's memory goes.
    if (_world) _world->Impl().Forget(*this);
}

void Joint::OnEnable() {
    _world = &PhysicsWorld::Current();
    _world->Impl().AddJoint(*this);
}

void Joint::OnDisable() {
    if (!_world) return;
    _world->Impl().RemoveJoint(*this);
    _world = nullptr;
    _record = nullptr;
}

void Joint::Changed() {
    if (_world) _world->Impl().MarkDirty(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body && body == GetComponent<Rigidbody>()) throw std::invalid_argument("body");
    if (body != _connected.Get()) _hasRest = false; // the rest pose is taken against the new body
    _connected = body;
    // Kept apart from the reference, which also reads as null once the body is destroyed; the flag
    // tells that case from a joint to the world.
    _hasConnected = body != nullptr;
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    if (!Finite(anchor)) throw std::invalid_argument("anchor");
    _anchor = anchor;
    Changed();
}

void Joint::SetAxis(const glm::vec3& axis) {
    if (!Finite(axis) || glm::length(axis) < 1e-6f) throw std::invalid_argument("axis");
    _axis = glm::normalize(axis);
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    if (enable == _enableCollision) return;
    _enableCollision = enable;
    Changed();
}

bool Joint::IsConnected() const {
    return _record && _record->native;
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    if (!InRange(minDegrees, -180.0f, 180.0f)) throw std::invalid_argument("minDegrees");
    // The lower limit bounds the upper one: (30, 10) throws, while (30, 30) passes. Both checks
    // come before the first write, so a throw leaves the old limits in place.
    if (!InRange(maxDegrees, minDegrees, 180.0f)) throw std::invalid_argument("maxDegrees");
    _useLimits = true;
    _min = minDegrees;
    _max = maxDegrees;
    Changed();
}

void HingeJoint::ClearLimits() {
    if (!_useLimits) return;
    _useLimits = false;
    Changed();
}

float HingeJoint::Angle() const {
    if (!IsConnected()) return 0.0f;
    // The cast holds because the world builds a btHingeConstraint for each HingeJoint.
    auto* hinge = static_cast<btHingeConstraint*>(Record()->native.get());
    return glm::degrees(static_cast<float>(hinge->getHingeAngle()));
}

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    if (!Finite(axis) || glm::length(axis) < 1e-6f) throw std::invalid_argument("axis");
    _swingAxis = glm::normalize(axis);
    Changed();
}

void CharacterJoint::SetTwistLimit(float degrees) {
    if (!InRange(degrees, 0.0f, 180.0f)) throw std::invalid_argument("degrees");
    _twist = degrees;
    Changed();
}

void CharacterJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
    if (!InRange(swing1Degrees, 0.0f, 180.0f)) throw std::invalid_argument("swing1Degrees");
    if (!InRange(swing2Degrees, 0.0f, 180.0f)) throw std::invalid_argument("swing2Degrees");
    _swing1 = swing1Degrees;
    _swing2 = swing2Degrees;
    Changed();
}

} // namespace Engine
