/*
 * Describes the physics components to the type registry, giving each a type name and its
 * properties as getter and setter pairs. Two templates add the fields that colliders and joints
 * share, and the concrete types chain their own after them. The hinge's limits need adapters,
 * because the component's SetLimits also switches the limits on.
 */
#include "engine/physics/PhysicsComponentTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {
// Returns the builder, so the caller can go on chaining the type's own properties after the shared
// one.
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& t) {
    return t.Property("center", &Collider::Center, &Collider::SetCenter);
}

template <class T>
TypeBuilder<T>& JointFields(TypeBuilder<T>& t) {
    // The body travels as a Ref, so an empty one reaches SetConnectedBody as nullptr, which ties
    // the joint to the world.
    return t
        .template Property<Ref<Rigidbody>>(
            "connectedBody", [](const T& j) { return Ref<Rigidbody>(j.ConnectedBody()); },
            [](T& j, Ref<Rigidbody> body) { j.SetConnectedBody(body.Get()); })
        .Property("anchor", &Joint::Anchor, &Joint::SetAnchor)
        .Property("axis", &Joint::Axis, &Joint::SetAxis)
        .Property("enableCollision", &Joint::EnableCollision, &Joint::SetEnableCollision);
}
} // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // Rigidbody stands for the whole set here, so registering it elsewhere on its own would keep
    // the other types out.
    if (registry.Find<Rigidbody>()) return;
    registry.Register<Rigidbody>("Engine.Rigidbody")
        .Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
        .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic)
        .Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Property("detectCollisions", &Rigidbody::DetectCollisions, &Rigidbody::SetDetectCollisions);

    auto box = registry.Register<BoxCollider>("Engine.BoxCollider");
    ColliderFields(box).Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
    auto sphere = registry.Register<SphereCollider>("Engine.SphereCollider");
    ColliderFields(sphere).Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    auto capsule = registry.Register<CapsuleCollider>("Engine.CapsuleCollider");
    ColliderFields(capsule)
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);

    auto hinge = registry.Register<HingeJoint>("Engine.HingeJoint");
    // "limits" first: setting them switches limits on, and cloning then restores the flag.
    JointFields(hinge)
        .template Property<glm::vec2>(
            "limits", [](const HingeJoint& j) { return glm::vec2(j.MinAngle(), j.MaxAngle()); },
            [](HingeJoint& j, glm::vec2 limits) {
                // SetLimits turns the limits on, so the earlier state is read first and put back.
                // With limits unused, writing (-30, 45) stores both angles and ClearLimits then
                // resets only the flag, which keeps the angles for later.
                const bool used = j.UseLimits();
                j.SetLimits(limits.x, limits.y);
                if (!used) j.ClearLimits();
            })
        .Property("useLimits", &HingeJoint::UseLimits, [](HingeJoint& j, bool use) {
            // Switching on passes the stored pair through SetLimits again, so (-30, 45) kept while
            // unused comes back; a hinge that never had limits gets 0 to 0 degrees.
            if (use)
                j.SetLimits(j.MinAngle(), j.MaxAngle());
            else
                j.ClearLimits();
        });
    auto character = registry.Register<CharacterJoint>("Engine.CharacterJoint");
    JointFields(character)
        .Property("swingAxis", &CharacterJoint::SwingAxis, &CharacterJoint::SetSwingAxis)
        .Property("twistLimit", &CharacterJoint::TwistLimit, &CharacterJoint::SetTwistLimit)
        .template Property<glm::vec2>(
            "swingLimits",
            [](const CharacterJoint& j) { return glm::vec2(j.Swing1Limit(), j.Swing2Limit()); },
            [](CharacterJoint& j, glm::vec2 limits) { j.SetSwingLimits(limits.x, limits.y); });
    auto fixed = registry.Register<FixedJoint>("Engine.FixedJoint");
    JointFields(fixed);
}

} // namespace Engine
