#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Engine {

class PhysicsWorld;
class Rigidbody;
namespace Detail {
struct PhysicsWorldImpl;
}

// A collider's geometry in its object's local units (before the object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind Type = Kind::Box;
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f}; // box: full extents
    float Radius = 0.5f;  // sphere, capsule
    float Height = 2.0f;  // capsule: end to end, caps included
    int Direction = 1;    // capsule: 0 = X, 1 = Y, 2 = Z
};

// Solid geometry for the simulation. On an object with a Rigidbody it adds to the body's
// shape; otherwise it is static: it never moves by itself but follows its transform when code
// moves it. A disabled collider is left out of the simulation. The object's scale applies.
class Collider : public Component {
public:
    ~Collider() override;

    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The live rigidbody on the same object, if any.
    Rigidbody* AttachedRigidbody() const;

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    void Changed();

private:
    friend struct Detail::PhysicsWorldImpl;

    glm::vec3 _center{0.0f};
    PhysicsWorld* _world = nullptr;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);
    ColliderShape Shape() const override;

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; a height below twice the radius makes a sphere.
    float Height() const { return _height; }
    void SetHeight(float height);
    // The axis the capsule lies along: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return _direction; }
    void SetDirection(int direction);
    ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace Engine
