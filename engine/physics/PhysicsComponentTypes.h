#pragma once

namespace Engine {

class TypeRegistry;

// Registers the physics components for content; calling it again adds nothing. Fields go
// through the components' setters, so their checks apply.
//   Engine.Rigidbody        mass, drag, angularDrag, isKinematic, useGravity, detectCollisions
//   Engine.BoxCollider      center, size
//   Engine.SphereCollider   center, radius
//   Engine.CapsuleCollider  center, radius, height, direction (0 = X, 1 = Y, 2 = Z)
//   joints, first:          connectedBody ({"ref": path} to an object with a Rigidbody, or
//                           null for the world), anchor, axis, enableCollision
//   Engine.HingeJoint       + useLimits, limits ([min, max] degrees; kept while unused)
//   Engine.CharacterJoint   + swingAxis, twistLimit, swingLimits ([swing1, swing2] degrees)
//   Engine.FixedJoint       as joints
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace Engine
