#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace Engine {

class PhysicsWorld;
class Rigidbody;
namespace Detail {
struct JointRecord;
struct PhysicsWorldImpl;
} // namespace Detail

// Ties the Rigidbody on its own object to the connected body, or to a fixed point in the world
// when there is none. Anchor and axis are in the own object's local space (under a mirrored
// parent they mirror with the drawing). The rest pose is how the two objects stand relative to
// each other when the joint is first enabled with its connected body (the authored pose): it
// is kept when the objects are deactivated and reactivated, whatever pose they were left in,
// and taken anew only when the connected body changes. A joint to the world holds its body
// where it stands each time it takes effect. The joint takes effect while it is enabled and
// both bodies are in the simulation; connected bodies do not collide with each other unless
// asked. Changing a setting re-creates it against the same rest pose.
class Joint : public Component {
public:
    ~Joint() override;

    // nullptr: the joint holds its body to the world. A connected body that is destroyed
    // leaves the joint without effect (it does not fall back to the world).
    Rigidbody* ConnectedBody() const { return _connected.Get(); }
    void SetConnectedBody(Rigidbody* body);

    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    const glm::vec3& Axis() const { return _axis; }
    void SetAxis(const glm::vec3& axis);

    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    // Whether the joint acts on the simulation now.
    bool IsConnected() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint() = default;
    void Changed();
    Detail::JointRecord* Record() const { return _record; }

private:
    friend struct Detail::PhysicsWorldImpl;

    Ref<Rigidbody> _connected;
    bool _hasConnected = false;
    bool _hasRest = false;
    glm::mat4 _rest{1.0f}; // own object's matrix relative to the connected object's, at rest
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _enableCollision = false;
    PhysicsWorld* _world = nullptr;
    Detail::JointRecord* _record = nullptr;
};

// One rotational freedom about the axis, optionally limited (degrees, from the rest pose).
class HingeJoint final : public Joint {
public:
    HingeJoint() = default;
    bool UseLimits() const { return _useLimits; }
    float MinAngle() const { return _min; }
    float MaxAngle() const { return _max; }
    void SetLimits(float minDegrees, float maxDegrees);
    void ClearLimits();
    // Degrees from the rest pose about the axis; 0 while not connected.
    float Angle() const;

private:
    bool _useLimits = false;
    float _min = 0.0f;
    float _max = 0.0f;
};

// A ball joint for limbs: twist about the axis and swing within a cone. Swing 1 turns about
// the swing axis, swing 2 about the axis perpendicular to both; limits are in degrees, each
// symmetric about the rest pose.
class CharacterJoint final : public Joint {
public:
    CharacterJoint() = default;
    const glm::vec3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const glm::vec3& axis);
    float TwistLimit() const { return _twist; }
    void SetTwistLimit(float degrees);
    float Swing1Limit() const { return _swing1; }
    float Swing2Limit() const { return _swing2; }
    void SetSwingLimits(float swing1Degrees, float swing2Degrees);

private:
    glm::vec3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _twist = 20.0f;
    float _swing1 = 40.0f;
    float _swing2 = 40.0f;
};

// Holds the two bodies in their present relative pose.
class FixedJoint final : public Joint {
public:
    FixedJoint() = default;
};

} // namespace Engine
