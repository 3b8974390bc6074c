#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/reactive/Disposable.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace Engine {

class Runtime;

namespace Detail {
struct PhysicsWorldImpl;
}

// The rigid-body simulation of one Runtime. It is made on first use (PhysicsWorld::Current(),
// or the first physics component to be enabled) and registers itself on the runtime's physics
// frame hook, which then owns it: the world goes when the runtime goes, after every scene has
// been torn down. Each hook call advances the simulation by exactly one step of
// Time::FixedDeltaTime().
//
// Around every step, components and scene objects are kept in line: before it, static and
// kinematic objects take their pose from their transforms, as does any dynamic body whose
// transform, or a parent's, code has changed since the last step (teleports, which give no
// speed); after it, dynamic bodies and kinematic ones that travelled (MovePosition) write their
// world pose back to their transforms, parents first. Poses are read and written through
// Transform::Rotation and the signed lossy scale, so under a mirrored parent bodies lie where
// the objects are drawn.
//
// The layer collision matrix and the gravity belong to the world, so each runtime (each test)
// starts with the defaults: every layer collides with every layer, gravity (0, -9.81, 0).
class PhysicsWorld {
public:
    // The world of Runtime::Current(), made if there is none yet.
    static PhysicsWorld& Current();
    // The world of Runtime::Current() if one has been made, else nullptr.
    static PhysicsWorld* Find();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Objects on layers `layer1` and `layer2` pass through each other while ignored.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // The layers an object on `layer` collides with, one bit per layer.
    std::uint32_t CollisionMask(int layer) const;

    // The first collider on a layer of `layerMask` that the ray from `origin` along
    // `direction` meets within `maxDistance`. Transforms moved since the last step are
    // taken into account.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = PhysicsLayers::All);

    // Applies pending component changes and code-made transform moves to the simulation now
    // instead of at the next step.
    void SyncTransforms();

    // Steps taken so far.
    long StepCount() const;

    // The simulation itself, for the physics components.
    Detail::PhysicsWorldImpl& Impl() { return *_impl; }

private:
    explicit PhysicsWorld(Runtime& runtime);
    void Step(float dt);

    std::unique_ptr<Detail::PhysicsWorldImpl> _impl;
    Subscription _hook;
};

// Static access to the current runtime's world, as game code uses it.
class Physics {
public:
    static glm::vec3 Gravity() { return PhysicsWorld::Current().Gravity(); }
    static void SetGravity(const glm::vec3& gravity) { PhysicsWorld::Current().SetGravity(gravity); }
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true) {
        PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
    }
    static bool GetIgnoreLayerCollision(int layer1, int layer2) {
        return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
    }
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::uint32_t layerMask = PhysicsLayers::All) {
        return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask);
    }
    static void SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
};

} // namespace Engine
