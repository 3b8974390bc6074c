#pragma once

// The Bullet side of the physics world. Included by the engine/physics sources only, so that
// Bullet's headers stay out of everything that uses the physics components.

#include "engine/physics/PhysicsWorld.h"
#include "engine/reactive/Disposable.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;
class Runtime;
class Transform;

namespace Detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

enum class BodyKind { Static, Kinematic, Dynamic };

// Everything the simulation holds for one scene object: one Bullet body whose shape is made
// from the object's live colliders, and whose motion is that of its live Rigidbody (static
// when there is none). It exists while the object has at least one live physics component.
struct BodyRecord {
    std::uint64_t id = 0;
    GameObject* owner = nullptr; // not dereferenced once the record has no components
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;

    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Collider*> shapeColliders; // collider behind each shape, same order
    std::unique_ptr<btRigidBody> native;

    BodyKind kind = BodyKind::Static;
    bool inWorld = false;
    bool dirty = true; // shape, mass, kind or filter must be rebuilt before the next step
    int layer = 0;
    std::uint64_t version = 0;    // transform version (parents included) the body last matched
    std::uint64_t ownVersion = 0; // and the transform's own version then
    glm::vec3 scale{1.0f};        // lossy scale the shapes were built for
    glm::vec3 velocityBeforeStep{0.0f};
    glm::vec3 appliedPosition{0.0f}; // world pose last exchanged with the transform
    glm::quat appliedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Rigidbody::MovePosition / MoveRotation: where the body travels during the next step.
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    bool travelling = false;    // a kinematic travel is under way in this step
    bool leftKinematic = false; // turned dynamic: it starts at rest, whatever it did before
};

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> native;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    bool dirty = true;
};

struct PhysicsWorldImpl {
    PhysicsWorldImpl(PhysicsWorld& self, Runtime& rt);
    ~PhysicsWorldImpl();

    // ---- components ----
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    // A component is being freed without having been removed; forget it without touching
    // its scene object.
    void Forget(const Rigidbody& body);
    void Forget(const Collider& collider);
    void Forget(const Joint& joint);
    void MarkDirty(BodyRecord& record) { record.dirty = true; }
    void MarkDirty(const Collider& collider);
    void MarkDirty(Joint& joint);

    // ---- stepping ----
    // Before a step: layer and scale changes, then bodies rebuilt, then joints.
    void DetectChanges();
    void Flush();
    void SyncPoses();
    // Puts the body where its transform is, without waking or stopping it.
    void Place(BodyRecord& record);
    // Records that the body matches its transform as it is now.
    static void Matched(BodyRecord& record, const Transform& t) {
        record.version = t.Version();
        record.ownVersion = t.LocalVersion();
    }
    void Step(float dt);

    // ---- settings ----
    void SetGravity(const glm::vec3& g);
    std::uint32_t Group(const BodyRecord& r) const;
    std::uint32_t Mask(const BodyRecord& r) const;
    void LayerMatrixChanged(int layer1, int layer2);

    PhysicsWorld* self;
    Runtime* runtime;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::uint32_t masks[PhysicsLayers::Count];
    std::vector<std::unique_ptr<BodyRecord>> bodies; // in creation order, for a repeatable simulation
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::set<std::pair<std::uint64_t, std::uint64_t>> touching; // record ids in contact after the last step
    std::uint64_t nextId = 1;
    long steps = 0;
    float lastDt = 0.02f;

private:
    BodyRecord* FindBody(const GameObject* owner) const;
    BodyRecord& AcquireBody(GameObject& owner);
    void DropIfEmpty(BodyRecord& record);
    void DestroyBody(BodyRecord& record);
    void Rebuild(BodyRecord& record);
    void RemoveFromWorld(BodyRecord& record);
    void WakeTouching(const btCollisionObject* object);
    void DestroyConstraint(JointRecord& record);
    void UpdateJoints();
    bool BuildConstraint(JointRecord& record);
    void CaptureRest(Joint& joint) const;
    void ApplyDrag(float dt);
    void WriteBack();
    void ReportContacts();
};

} // namespace Detail
} // namespace Engine
