#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reactive/Signal.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class PhysicsWorld;
namespace Detail {
struct BodyRecord;
struct PhysicsWorldImpl;
} // namespace Detail

// Puts its scene object under the physics simulation. The colliders on the same object form
// its shape (several make a compound); colliders on child objects are not included but
// static objects of their own, so a body's colliders belong on the body's own object. A body
// without colliders still moves but touches nothing. Dynamic bodies are moved by the simulation and write
// their pose to the transform; kinematic ones follow their transform and push dynamic ones out of the way.
//
// Setting a transform (its own or a parent's, by code or animation) places the body there: a
// teleport, which gives it no speed and launches nothing it lands next to. A sleeping dynamic
// body follows its parents' moves and its animated poses and stays asleep until physics takes
// it over (a touch, a velocity, a force, WakeUp); code setting its own transform wakes it. Only travel during a step is motion: MovePosition / MoveRotation take a
// kinematic body to its target during the next step, with the speed that takes, so it pushes
// what it meets. A body turned from kinematic to dynamic starts at rest.
//
// The body joins the simulation when the component is enabled on an active object and leaves
// it when either ends; it comes back at rest, at its transform's pose. Velocities can be set
// while it is out; forces applied then are dropped.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second, world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    bool DetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // Each step divides the velocity by 1 + drag × step.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    // A sleeping body stands still and costs nothing until something touches it, a force or
    // velocity is applied, code sets its own transform, or WakeUp is called. It goes to sleep
    // where its transform is; moves of its parents and poses an animation gives it carry it
    // along asleep.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Travel to a world pose during the next step (kinematic bodies), the transform following
    // after it; a dynamic body is placed there at the next step. Ignored while out of the simulation.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose in the simulation (the transform's pose while it is out of it).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    bool InSimulation() const { return _record != nullptr; }

    // Raised after a step for each object this body started touching in it.
    Signal<Collision>& CollisionEntered() { return _collisionEntered; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct Detail::PhysicsWorldImpl;
    void Changed();
    // The record with pending changes applied, so Bullet sees the right mass and kind.
    Detail::BodyRecord* Built() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _kinematic = false;
    bool _detectCollisions = true;
    bool _useGravity = true;
    glm::vec3 _velocity{0.0f}; // used while out of the simulation
    glm::vec3 _angularVelocity{0.0f};
    PhysicsWorld* _world = nullptr;
    Detail::BodyRecord* _record = nullptr;
    Signal<Collision> _collisionEntered;
};

} // namespace Engine
