#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// How AddForce and AddTorque change a body's motion.
enum class ForceMode {
    Force,         // mass-dependent, spread over the next step (newtons)
    Acceleration,  // mass-independent, spread over the next step (m/s²)
    Impulse,       // mass-dependent, at once (newton-seconds)
    VelocityChange // mass-independent, at once (m/s)
};

// What a ray met first. The pointers are valid until the objects are destroyed.
struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    GameObject* Object = nullptr;
    Collider* HitCollider = nullptr;
    Rigidbody* Body = nullptr; // the rigidbody the collider belongs to, if any
};

// One new contact between a rigidbody and another object, as its subscribers hear of it.
struct Collision {
    GameObject* Other = nullptr;
    Rigidbody* OtherBody = nullptr; // nullptr when the other object is static
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};           // points from the other object towards this body
    glm::vec3 RelativeVelocity{0.0f}; // this body's velocity minus the other's
    float Impulse = 0.0f;             // total normal impulse of the step's contacts
};

namespace PhysicsLayers {
inline constexpr std::uint32_t All = 0xFFFFFFFFu;
inline constexpr int Count = 32;
} // namespace PhysicsLayers

} // namespace Engine
