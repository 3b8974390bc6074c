/*
 * Runs the rigid-body simulation on Bullet and keeps it in step with the scene's transforms. A
 * GameObject with physics components gets one BodyRecord; components register themselves or mark
 * records dirty, and Flush rebuilds the dirty bodies and then the joints. A step finds changes,
 * flushes, copies transforms into Bullet, applies drag, simulates, writes moved poses back and
 * last reports new contacts. A raycast goes through the same first stages without simulating.
 * Records own the Bullet objects while the Bullet world holds plain pointers, so an object leaves
 * that world before its record is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

using Detail::BodyKind;
using Detail::BodyRecord;
using Detail::JointRecord;
using Detail::ToBt;
using Detail::ToGlm;

namespace {

void CheckLayer(int layer, const char* name) {
    if (layer < 0 || layer >= PhysicsLayers::Count) throw std::invalid_argument(name);
}

int DepthOf(const GameObject& go) {
    int depth = 0;
    for (const GameObject* p = go.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

float MaxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Builds a Bullet shape from local sizes and the absolute scale, so a mirror does not turn an
// extent negative. Where a shape cannot stretch per axis, the largest scale that applies is used.
// An unknown kind gives nullptr, and Rebuild then skips the collider.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& d, const glm::vec3& scale) {
    switch (d.Type) {
    case ColliderShape::Kind::Box: {
        const glm::vec3 half = d.Size * 0.5f * scale;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z))));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(d.Radius * MaxOf(scale));
    case ColliderShape::Kind::Capsule: {
        const int axis = d.Direction;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float radius = d.Radius * std::max(scale[u], scale[v]);
        // Bullet wants the length between the cap centres, while Height includes both caps: height
        // 2 and radius 0.5 leave 2 - 1 = 1. With an X scale of 2 on a Y capsule the radius is 1
        // and no straight part is left, so it becomes a sphere.
        const float straight = std::max(0.0f, d.Height * scale[axis] - 2.0f * radius);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
        return std::make_unique<btCapsuleShape>(radius, straight);
    }
    }
    return nullptr;
}

// btMatrix3x3 takes its nine numbers row by row, so the three axes are interleaved to end up as
// columns.
btMatrix3x3 FromColumns(const btVector3& x, const btVector3& y, const btVector3& z) {
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// How the own object's axes read in its body's frame: a mirror's signs fold into the scale,
// which turns a local axis direction (a turn's axis) by the same flips the pose absorbed.
glm::vec3 MirrorFold(const glm::vec3& lossyScale) {
    // A scale of (-1, 1, 1) gives signs with product -1 and so (1, -1, -1): mirrored in X, a turn
    // about X keeps its sense while turns about Y and Z reverse.
    const glm::vec3 s(lossyScale.x < 0 ? -1.0f : 1.0f, lossyScale.y < 0 ? -1.0f : 1.0f,
                      lossyScale.z < 0 ? -1.0f : 1.0f);
    return s * (s.x * s.y * s.z);
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// The body pose of an object drawn with `world` whose signed lossy scale is `scale`, or none
// when the matrix does not fit that scale (a mirror that came or went).
std::optional<btTransform> PoseOf(const glm::mat4& world, const glm::vec3& scale) {
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return std::nullopt;
    // Dividing a column by its signed scale undoes both stretch and mirror. Y is then made
    // perpendicular to X and Z comes from their cross product, so the result is a pure
    // right-handed rotation even when the matrix carries shear.
    const glm::vec3 x = glm::normalize(glm::vec3(world[0]) / scale.x);
    glm::vec3 y = glm::vec3(world[1]) / scale.y;
    y = glm::normalize(y - x * glm::dot(x, y));
    const glm::vec3 z = glm::cross(x, y);
    // The computed Z must point the same way as the matrix's own unscaled Z. If it does not, the
    // matrix and the scale disagree about mirroring and no rotation fits.
    if (glm::dot(z, glm::vec3(world[2]) / scale.z) <= 0.0f) return std::nullopt;
    const glm::quat rotation = glm::quat_cast(glm::mat3(x, y, z));
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(glm::vec3(world[3])));
}

btVector3 Normalized(const glm::vec3& v) {
    const btVector3 b = ToBt(v);
    return b.length2() > 1e-12f ? b.normalized() : btVector3(1, 0, 0);
}

BodyRecord* RecordOf(const btCollisionObject* object) {
    return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

} // namespace

// ---- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld* PhysicsWorld::Find() {
    return Runtime::Exists() ? Runtime::Current().FindService<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    if (PhysicsWorld* existing = Find()) return *existing;
    Runtime& rt = Runtime::Current();
    // A runtime service: it outlives the tear-down of every scene and ends with the runtime.
    PhysicsWorld& world = rt.AddService(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(rt)));
    Runtime* runtime = &rt;
    // The hook captures the bare world pointer, so its handle is kept in the world and ends with
    // it. The step length is read from the clock at each call, so a changed fixedDeltaTime takes
    // effect at the next step.
    world._hook = rt.AddFrameHook(FrameHook::Physics, [w = &world, runtime] {
        w->Step(static_cast<float>(runtime->GetClock().fixedDeltaTime));
    });
    return world;
}

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : _impl(std::make_unique<Detail::PhysicsWorldImpl>(*this, runtime)) {}

PhysicsWorld::~PhysicsWorld() {
    // The hook goes first, so that no frame can call Step on a world whose implementation is
    // already gone.
    _hook.Dispose();
    _impl.reset();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->gravity;
}
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    // The matrix is kept symmetric by writing both rows. Ignoring layers 3 and 5 clears bit 5
    // (0x20) in masks[3] and bit 3 (0x8) in masks[5]; for a layer against itself both writes hit
    // the same bit.
    const std::uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    const std::uint32_t before1 = _impl->masks[layer1], before2 = _impl->masks[layer2];
    if (ignore) {
        _impl->masks[layer1] &= ~bit2;
        _impl->masks[layer2] &= ~bit1;
    } else {
        _impl->masks[layer1] |= bit2;
        _impl->masks[layer2] |= bit1;
    }
    if (before1 != _impl->masks[layer1] || before2 != _impl->masks[layer2])
        _impl->LayerMatrixChanged(layer1, layer2);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    return (_impl->masks[layer1] & (1u << layer2)) == 0;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
    CheckLayer(layer, "layer");
    return _impl->masks[layer];
}

long PhysicsWorld::StepCount() const {
    return _impl->steps;
}

void PhysicsWorld::SyncTransforms() {
    // The order matters: changed layers and scales mark bodies dirty, the flush rebuilds those,
    // and the pose pass then works on bodies that have their current kind and shape.
    _impl->DetectChanges();
    _impl->Flush();
    _impl->SyncPoses();
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}

namespace {
// Closest hit on the asked layers, remembering which child of a compound was hit.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layers)
        : ClosestRayResultCallback(from, to), layers(layers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Tests only the body's group and leaves its mask out, so layers that ignore each other
        // can still be hit by a ray. Bodies with group 0 (no colliders, or collisions switched
        // off) are passed over.
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers) != 0;
    }
    // Bullet reports the index of a compound's child in m_triangleIndex; a plain convex shape
    // brings no local shape info, which leaves -1.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Only hits nearer than the best so far arrive here, so the last one wins.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t layers;
    int child = -1;
};
} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask) {
    const float length = glm::length(direction);
    if (!std::isfinite(length) || length < 1e-6f) throw std::invalid_argument("direction");
    // Written as a negated comparison so that NaN is rejected along with negative values; infinity
    // passes and is cut down below.
    if (!(maxDistance >= 0.0f)) throw std::invalid_argument("maxDistance");
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        throw std::invalid_argument("origin");
    SyncTransforms();
    _impl->world.updateAabbs();
    // Bullet works with a finite segment; the arena is far smaller than this.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e4f;
    // The direction is brought to unit length, so the hit fraction times reach is a distance:
    // reach 50 and fraction 0.2 give 10.
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * reach);
    LayerRayCallback callback(from, to, layerMask);
    _impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    BodyRecord* record = RecordOf(callback.m_collisionObject);
    if (!record) return std::nullopt;
    RaycastHit hit;
    hit.Point = ToGlm(callback.m_hitPointWorld);
    hit.Normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    hit.Distance = callback.m_closestHitFraction * reach;
    hit.Object = record->owner;
    hit.Body = record->rigidbody;
    // A single collider needs no index, whether it is the root shape or the only child of a
    // compound. Otherwise child indexes match shapeColliders because Rebuild fills both in the
    // same order; an index out of range leaves HitCollider null.
    if (record->shapeColliders.size() == 1)
        hit.HitCollider = record->shapeColliders.front();
    else if (callback.child >= 0 && static_cast<std::size_t>(callback.child) < record->shapeColliders.size())
        hit.HitCollider = record->shapeColliders[static_cast<std::size_t>(callback.child)];
    return hit;
}

// ---- world implementation -----------------------------------------------------------------

namespace Detail {

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& self, Runtime& rt) : self(&self), runtime(&rt) {
    world.setGravity(ToBt(gravity));
    std::fill(std::begin(masks), std::end(masks), PhysicsLayers::All);
}

// Constraints go before bodies, because they refer to them and DestroyConstraint still wakes the
// bodies it joined. The back pointers in the components are cleared so that their later teardown
// does not call into a world that is gone.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Normally every component has left by now; any that has not is cut loose here.
    for (auto& j : joints) {
        DestroyConstraint(*j);
        j->joint->_world = nullptr;
        j->joint->_record = nullptr;
    }
    joints.clear();
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->native.get());
        b->inWorld = false;
        if (b->rigidbody) {
            b->rigidbody->_world = nullptr;
            b->rigidbody->_record = nullptr;
        }
        for (Collider* c : b->colliders)
            c->_world = nullptr;
    }
    bodies.clear();
}

BodyRecord* PhysicsWorldImpl::FindBody(const GameObject* owner) const {
    for (auto& b : bodies)
        if (b->owner == owner) return b.get();
    return nullptr;
}

// Returns the object's record, creating it on first need with no mass and the empty shape. A new
// body is not yet in the Bullet world; Rebuild gives it its real kind, shape and pose and adds it.
// The record lives on the heap, so its address, also held in the user pointer, stays the same
// while the list grows.
BodyRecord& PhysicsWorldImpl::AcquireBody(GameObject& owner) {
    if (BodyRecord* existing = FindBody(&owner)) return *existing;
    auto record = std::make_unique<BodyRecord>();
    record->id = nextId++;
    record->owner = &owner;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &record->empty, btVector3(0, 0, 0));
    record->native = std::make_unique<btRigidBody>(info);
    record->native->setUserPointer(record.get());
    BodyRecord& ref = *record;
    bodies.push_back(std::move(record));
    return ref;
}

void PhysicsWorldImpl::DropIfEmpty(BodyRecord& record) {
    // May free the record, so callers must not touch it afterwards.
    if (!record.rigidbody && record.colliders.empty()) DestroyBody(record);
}

void PhysicsWorldImpl::DestroyBody(BodyRecord& record) {
    // The constraints go first, since they point at the Bullet body freed below. Marking the joint
    // dirty makes the next update decide anew whether it can act.
    for (auto& j : joints)
        if (j->a == &record || j->b == &record) {
            DestroyConstraint(*j);
            j->dirty = true;
        }
    RemoveFromWorld(record);
    const std::uint64_t id = record.id;
    std::erase_if(touching, [id](const auto& pair) { return pair.first == id || pair.second == id; });
    std::erase_if(bodies, [&record](const std::unique_ptr<BodyRecord>& b) { return b.get() == &record; });
}

void PhysicsWorldImpl::RemoveFromWorld(BodyRecord& record) {
    if (!record.inWorld) return;
    // Waking comes before the removal, as Bullet drops the body's manifolds with it and the
    // neighbours could no longer be found.
    WakeTouching(record.native.get());
    world.removeRigidBody(record.native.get());
    record.inWorld = false;
}

void PhysicsWorldImpl::WakeTouching(const btCollisionObject* object) {
    // Bodies resting on something that moves away or disappears must not hang in the air.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == object)
            other = m->getBody1();
        else if (m->getBody1() == object)
            other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// ---- component registration ----

void PhysicsWorldImpl::AddRigidbody(Rigidbody& body) {
    BodyRecord& record = AcquireBody(body.GetGameObject());
    if (record.rigidbody && record.rigidbody != &body) {
        Debug::LogWarning("A second Rigidbody on \"" + body.GetGameObject().Path() + "\" is ignored");
        return;
    }
    record.rigidbody = &body;
    body._record = &record;
    record.native->setLinearVelocity(ToBt(body._velocity));
    record.native->setAngularVelocity(ToBt(body._angularVelocity));
    body._velocity = glm::vec3(0.0f);
    body._angularVelocity = glm::vec3(0.0f);
    record.dirty = true;
}

void PhysicsWorldImpl::RemoveRigidbody(Rigidbody& body) {
    BodyRecord* record = body._record;
    if (!record) return;
    body._record = nullptr;
    record->rigidbody = nullptr;
    // The record may live on as a static body if colliders remain, so speed, forces and pending
    // moves are wiped and cannot leak into a Rigidbody added later.
    record->native->setLinearVelocity(btVector3(0, 0, 0));
    record->native->setAngularVelocity(btVector3(0, 0, 0));
    record->native->clearForces();
    record->movePosition.reset();
    record->moveRotation.reset();
    record->travelling = false;
    record->leftKinematic = false;
    record->dirty = true;
    DropIfEmpty(*record);
}

void PhysicsWorldImpl::AddCollider(Collider& collider) {
    BodyRecord& record = AcquireBody(collider.GetGameObject());
    record.colliders.push_back(&collider);
    record.dirty = true;
}

void PhysicsWorldImpl::RemoveCollider(Collider& collider) {
    BodyRecord* record = FindBody(&collider.GetGameObject());
    if (!record) return;
    std::erase(record->colliders, &collider);
    // The entry is emptied rather than erased: positions must go on matching the compound's
    // children until Rebuild replaces both.
    for (Collider*& c : record->shapeColliders)
        if (c == &collider) c = nullptr;
    record->dirty = true;
    DropIfEmpty(*record);
}

void PhysicsWorldImpl::MarkDirty(const Collider& collider) {
    if (BodyRecord* record = FindBody(&collider.GetGameObject())) record->dirty = true;
}

// Compares addresses only and does not read the component, so it can serve one that is being
// destroyed. DropIfEmpty may erase from the list being walked, hence the return right after it.
void PhysicsWorldImpl::Forget(const Rigidbody& body) {
    for (auto& b : bodies)
        if (b->rigidbody == &body) {
            b->rigidbody = nullptr;
            b->dirty = true;
            DropIfEmpty(*b);
            return;
        }
}

void PhysicsWorldImpl::Forget(const Collider& collider) {
    for (auto& b : bodies) {
        const auto before = b->colliders.size();
        std::erase(b->colliders, &collider);
        for (Collider*& c : b->shapeColliders)
            if (c == &collider) c = nullptr;
        if (b->colliders.size() != before) {
            b->dirty = true;
            DropIfEmpty(*b);
            return;
        }
    }
}

void PhysicsWorldImpl::AddJoint(Joint& joint) {
    // The pose the joint is first enabled in is its rest pose: the authored one.
    if (!joint._hasRest && joint._connected.Get()) CaptureRest(joint);
    // No constraint is built yet. UpdateJoints does that at the next flush, after the bodies have
    // been rebuilt, so a joint may be enabled before the bodies it ties.
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    joint._record = record.get();
    joints.push_back(std::move(record));
}

void PhysicsWorldImpl::RemoveJoint(Joint& joint) {
    Forget(joint);
}

void PhysicsWorldImpl::Forget(const Joint& joint) {
    for (auto it = joints.begin(); it != joints.end(); ++it)
        if ((*it)->joint == &joint) {
            DestroyConstraint(**it);
            joints.erase(it);
            return;
        }
}

void PhysicsWorldImpl::MarkDirty(Joint& joint) {
    if (joint._record) joint._record->dirty = true;
}

// ---- settings ----

void PhysicsWorldImpl::SetGravity(const glm::vec3& g) {
    gravity = g;
    world.setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones would keep the old pull.
    for (auto& b : bodies)
        if (b->kind == BodyKind::Dynamic && b->rigidbody && b->rigidbody->_useGravity) {
            b->native->setGravity(ToBt(g));
            b->native->activate(true);
        }
}

std::uint32_t PhysicsWorldImpl::Group(const BodyRecord& r) const {
    // Group 0 shares no bit with any mask, so such a body can still move but touches nothing.
    // Otherwise layer 5, for example, gives 1 << 5 = 32.
    if (r.colliders.empty() || (r.rigidbody && !r.rigidbody->_detectCollisions)) return 0;
    return 1u << r.layer;
}

std::uint32_t PhysicsWorldImpl::Mask(const BodyRecord& r) const {
    if (Group(r) == 0) return 0;
    return masks[r.layer];
}

void PhysicsWorldImpl::LayerMatrixChanged(int layer1, int layer2) {
    // Pairs are filtered when they form; re-entering the broadphase re-forms them.
    for (auto& b : bodies)
        if (b->layer == layer1 || b->layer == layer2) b->dirty = true;
}

// ---- building ----

void PhysicsWorldImpl::Rebuild(BodyRecord& r) {
    btRigidBody& body = *r.native;
    // A new shape or layer does not wake a sleeping body.
    const bool wasAsleep =
        r.inWorld && r.kind == BodyKind::Dynamic && body.getActivationState() == ISLAND_SLEEPING;
    // Sleep has to be read before this call, which clears inWorld. Bullet sorts a body by kind,
    // group and mask when it is added, so the body is taken out for the change and added again at
    // the end.
    RemoveFromWorld(r);
    GameObject& go = *r.owner;
    Transform& t = go.GetTransform();

    r.scale = t.LossyScale();
    const glm::vec3 size = glm::abs(r.scale);
    // The body is pointed at the empty shape before its old shapes are freed, and the compound
    // goes before the children it points to.
    body.setCollisionShape(&r.empty);
    r.compound.reset();
    r.shapes.clear();
    r.shapeColliders.clear();
    std::vector<btVector3> offsets;
    for (Collider* c : r.colliders) {
        const ColliderShape d = c->Shape();
        auto shape = MakeShape(d, size);
        if (!shape) continue;
        // The offset uses the signed scale and the size the absolute one: centre 0.5 under scale
        // -2 lands at -1, while the extent is multiplied by 2.
        offsets.push_back(ToBt(d.Center * r.scale));
        r.shapes.push_back(std::move(shape));
        r.shapeColliders.push_back(c);
    }
    btCollisionShape* root = &r.empty;
    // A lone centred shape serves directly. An offset shape needs a compound even when alone,
    // because these Bullet shapes are centred on the body's origin, which is also its centre of
    // mass.
    if (r.shapes.size() == 1 && offsets.front().fuzzyZero()) {
        root = r.shapes.front().get();
    } else if (!r.shapes.empty()) {
        r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.shapes.size()));
        for (std::size_t i = 0; i < r.shapes.size(); ++i) {
            btTransform offset;
            offset.setIdentity();
            offset.setOrigin(offsets[i]);
            r.compound->addChildShape(offset, r.shapes[i].get());
        }
        root = r.compound.get();
    }
    body.setCollisionShape(root);

    Rigidbody* rb = r.rigidbody;
    r.kind = !rb ? BodyKind::Static : rb->_kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    const int flags = body.getCollisionFlags() &
                      ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    const btVector3 zero(0, 0, 0);
    if (r.kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        if (r.shapes.empty()) {
            // A solid ball has 2/5 m r²; with r = 0.5 that is 0.1 m, so mass 2 gives 0.2 about
            // each axis. With zero inertia Bullet would not let the body turn at all.
            const float i = 0.1f * rb->_mass; // a half-metre ball's worth
            inertia.setValue(i, i, i);
        } else {
            root->calculateLocalInertia(rb->_mass, inertia);
        }
        body.setMassProps(rb->_mass, inertia);
        body.setCollisionFlags(flags);
        // The flag is needed as well as the zero below, since Bullet gives the world's gravity to
        // a dynamic body on adding it unless the flag is set. setGravity comes after setMassProps
        // because Bullet turns the acceleration into a force with the current mass.
        body.setFlags(rb->_useGravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                      : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
        body.setGravity(rb->_useGravity ? ToBt(gravity) : zero);
        body.setDamping(0.0f, 0.0f); // drag is applied before each step instead
        body.setSleepingThresholds(0.1f, 0.1f);
        if (r.leftKinematic) {
            // The speed Bullet derived from its kinematic travel is not the body's to keep.
            body.setLinearVelocity(zero);
            body.setAngularVelocity(zero);
        }
    } else {
        body.setMassProps(0.0f, zero);
        body.setCollisionFlags(flags | (r.kind == BodyKind::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                      : btCollisionObject::CF_STATIC_OBJECT));
        body.setLinearVelocity(zero);
        body.setAngularVelocity(zero);
        body.setGravity(zero);
    }
    body.updateInertiaTensor();

    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    const btTransform pose(ToBt(rotation), ToBt(position));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    r.appliedPosition = position;
    r.appliedRotation = rotation;
    Matched(r, t);
    // Group and Mask below read r.layer, so it must be current before the body is added.
    r.layer = go.Layer();

    if (r.kind == BodyKind::Kinematic) {
        // A kinematic body must not fall asleep, or Bullet would stop deriving speed from its
        // moves.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    world.addRigidBody(&body, static_cast<int>(Group(r)), static_cast<int>(Mask(r)));
    if (wasAsleep && r.kind == BodyKind::Dynamic) body.forceActivationState(ISLAND_SLEEPING);
    r.inWorld = true;
    r.dirty = false;
    r.leftKinematic = false;
    r.travelling = false;
}

// Polls layer and scale against what the last rebuild used; the lossy scale also takes in the
// parents. The comparison is exact, so even a tiny change in scale causes a rebuild.
void PhysicsWorldImpl::DetectChanges() {
    for (auto& b : bodies) {
        if (b->dirty) continue;
        const GameObject& go = *b->owner;
        if (go.Layer() != b->layer)
            b->dirty = true;
        else if (glm::any(glm::notEqual(go.GetTransform().LossyScale(), b->scale)))
            b->dirty = true;
    }
}

void PhysicsWorldImpl::Flush() {
    for (auto& b : bodies)
        if (b->dirty) Rebuild(*b);
    UpdateJoints();
}

void PhysicsWorldImpl::Place(BodyRecord& r) {
    const Transform& t = r.owner->GetTransform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    const btTransform pose(ToBt(rotation), ToBt(position));
    r.native->setWorldTransform(pose);
    r.native->setInterpolationWorldTransform(pose);
    if (r.inWorld) world.updateSingleAabb(r.native.get());
    r.appliedPosition = position;
    r.appliedRotation = rotation;
    Matched(r, t);
}

void PhysicsWorldImpl::SyncPoses() {
    for (auto& b : bodies) {
        Transform& t = b->owner->GetTransform();
        btRigidBody& body = *b->native;
        if (b->kind == BodyKind::Dynamic) {
            // Moved by code or animation, itself or through a parent: placed there. Carried by
            // a parent or posed by an animation, a sleeping body stays asleep, so the parts of
            // an idle ragdoll follow the animated limbs and the fighter carrying them until
            // physics takes them over; a body whose own transform code has set wakes.
            if (t.Version() != b->version) {
                const bool movedByCode = t.LocalVersion() != b->ownVersion && !t.PosedByAnimation();
                const bool wake = movedByCode || body.getActivationState() != ISLAND_SLEEPING;
                Place(*b);
                if (wake) body.activate(true);
            }
            if (b->movePosition || b->moveRotation) {
                // For a dynamic body a requested move is a jump. The part not asked for comes from
                // the last applied pose, so moving only the position keeps the rotation.
                const btTransform pose(ToBt(b->moveRotation.value_or(b->appliedRotation)),
                                       ToBt(b->movePosition.value_or(b->appliedPosition)));
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                world.updateSingleAabb(&body);
                b->movePosition.reset();
                b->moveRotation.reset();
            }
            continue;
        }
        // Static and kinematic objects follow their transform, parents' moves included, as
        // teleports: the previous pose goes too, so Bullet derives no speed from the jump.
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        if (position != b->appliedPosition || rotation != b->appliedRotation) {
            const btTransform pose(ToBt(rotation), ToBt(position));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            world.updateSingleAabb(&body);
            WakeTouching(&body);
            b->appliedPosition = position;
            b->appliedRotation = rotation;
        }
        Matched(*b, t);
        if (b->kind == BodyKind::Kinematic && (b->movePosition || b->moveRotation)) {
            // Travel: the body stands at its target for this step while its previous pose
            // stays, and Bullet pushes with the speed between the two.
            const btTransform target(ToBt(b->moveRotation.value_or(rotation)),
                                     ToBt(b->movePosition.value_or(position)));
            // With a target 1 m away and a step of 0.02 s Bullet works out 50 m/s and pushes what
            // is in the way accordingly.
            body.setWorldTransform(target);
            world.updateSingleAabb(&body);
            b->travelling = true;
        }
        b->movePosition.reset();
        b->moveRotation.reset();
    }
}

void PhysicsWorldImpl::ApplyDrag(float dt) {
    for (auto& b : bodies) {
        if (b->kind != BodyKind::Dynamic || !b->rigidbody || !b->native->isActive()) continue;
        const Rigidbody& rb = *b->rigidbody;
        // Dividing by 1 + drag * dt slows a body without ever reversing it, however large the
        // drag: drag 2 at 0.02 s turns 10 m/s into 10 / 1.04, about 9.6.
        if (rb._drag > 0)
            b->native->setLinearVelocity(b->native->getLinearVelocity() / (1.0f + rb._drag * dt));
        if (rb._angularDrag > 0)
            b->native->setAngularVelocity(b->native->getAngularVelocity() / (1.0f + rb._angularDrag * dt));
    }
}

void PhysicsWorldImpl::Step(float dt) {
    if (!(dt > 0)) return;
    lastDt = dt;
    DetectChanges();
    Flush();
    SyncPoses();
    ApplyDrag(dt);
    // Taken after drag and before the solver changes them; ReportContacts uses them as the speeds
    // of approach.
    for (auto& b : bodies)
        b->velocityBeforeStep = ToGlm(b->native->getLinearVelocity());
    // One step of exactly dt: no sub-stepping, no interpolation.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    // Transforms are written before contacts are reported, so subscribers see the poses after the
    // step.
    WriteBack();
    ReportContacts();
}

void PhysicsWorldImpl::WriteBack() {
    struct Entry {
        int depth;
        BodyRecord* record;
    };
    std::vector<Entry> order;
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        if (b->kind == BodyKind::Dynamic || (b->kind == BodyKind::Kinematic && b->travelling))
            order.push_back({DepthOf(*b->owner), b.get()});
    }
    // Parents first, so a child's world pose is set against its parent's final one.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& x, const Entry& y) { return x.depth < y.depth; });
    for (const Entry& e : order) {
        BodyRecord& r = *e.record;
        Transform& t = r.owner->GetTransform();
        const btTransform& pose = r.native->getWorldTransform();
        const glm::vec3 position = ToGlm(pose.getOrigin());
        const glm::quat rotation = ToGlm(pose.getRotation());
        if (r.kind == BodyKind::Kinematic) {
            // The transform follows the travel; what it reads back is the pose from now on.
            r.travelling = false;
            t.SetPosition(position);
            t.SetRotation(rotation);
            r.appliedPosition = t.Position();
            r.appliedRotation = t.Rotation();
            Matched(r, t);
            continue;
        }
        bool write = position != r.appliedPosition || rotation != r.appliedRotation;
        // Only a body with a parent can have been carried, so roots skip the test. The absolute
        // dot product treats q and -q as the same rotation, and the limit ignores turns below
        // about 0.16 degrees.
        if (!write && e.depth > 0) {
            // Unmoved by the simulation, but a parent written just now may have carried it.
            write = glm::length(t.Position() - position) > 1e-5f ||
                    std::abs(glm::dot(t.Rotation(), rotation)) < 1.0f - 1e-6f;
        }
        if (write) {
            // The applied pose is Bullet's own value here, not what the transform reads back,
            // since the next step compares it with Bullet's pose. Kinematic bodies store the
            // read-back, because SyncPoses compares that with the transform.
            t.SetPosition(position);
            t.SetRotation(rotation);
            r.appliedPosition = position;
            r.appliedRotation = rotation;
        }
        // Writes of parents count as this step's, not as moves by code.
        Matched(r, t);
    }
}

// ---- joints ----

void PhysicsWorldImpl::DestroyConstraint(JointRecord& record) {
    if (!record.native) return;
    world.removeConstraint(record.native.get());
    record.native.reset();
    // Bodies that slept while held by this joint must wake to move without it; the loop reads a
    // and b, so they are cleared last.
    for (BodyRecord* b : {record.a, record.b})
        if (b && b->kind == BodyKind::Dynamic) b->native->activate(true);
    record.a = record.b = nullptr;
}

void PhysicsWorldImpl::UpdateJoints() {
    for (auto& jr : joints) {
        Joint& j = *jr->joint;
        BodyRecord* a = FindBody(&j.GetGameObject());
        if (a && !a->rigidbody) a = nullptr;
        BodyRecord* b = nullptr;
        bool ok = a != nullptr;
        // With the flag set, a missing body makes the joint inactive instead of tying it to the
        // world. The other body must be in this world and hold its object's record, so a second,
        // ignored Rigidbody does not count.
        if (j._hasConnected) {
            Rigidbody* other = j._connected.Get();
            if (!other || other->_world != self || !other->_record)
                ok = false;
            else
                b = other->_record;
            if (b == a) ok = false;
        }
        // A constraint with stale settings or bodies is dropped here and built anew just below in
        // the same pass. While a body is missing the joint waits without one, and each flush tries
        // again.
        if (jr->native && (!ok || jr->dirty || jr->a != a || jr->b != b)) DestroyConstraint(*jr);
        if (!jr->native && ok) {
            jr->a = a;
            jr->b = b;
            if (!BuildConstraint(*jr)) jr->a = jr->b = nullptr;
        }
        jr->dirty = false;
    }
}

void PhysicsWorldImpl::CaptureRest(Joint& j) const {
    const Rigidbody* other = j._connected.Get();
    if (!other) return;
    // Relative to the connected object, in the objects' own (unmirrored) terms, so the same
    // rest holds whatever the fighter's mirror or place on a later spawn.
    j._rest =
        glm::inverse(other->GetTransform().LocalToWorldMatrix()) * j.GetTransform().LocalToWorldMatrix();
    j._hasRest = true;
}

bool PhysicsWorldImpl::BuildConstraint(JointRecord& jr) {
    Joint& j = *jr.joint;
    btRigidBody& bodyA = *jr.a->native;
    btRigidBody& bodyB = jr.b ? *jr.b->native : btTypedConstraint::getFixedBody();
    const Transform& ta = j.GetTransform();
    const glm::vec3 scaleA = ta.LossyScale();
    // Bodies carry no scale, so the anchor is scaled here, signs included: 0.5 under scale -2
    // becomes -1.
    const glm::vec3 anchor = j._anchor * scaleA;
    const glm::vec3 fold = MirrorFold(scaleA);

    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    const btVector3 axis = Normalized(j._axis * fold);
    if (dynamic_cast<HingeJoint*>(&j)) {
        // Bullet hinges turn about the frame's Z axis.
        btVector3 p, q;
        btPlaneSpace1(axis, p, q);
        basis = FromColumns(p, q, axis);
    } else if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
        // Bullet twists about the frame's X axis and swings about its Y (swing 1) and Z.
        btVector3 y = ToBt(cj->SwingAxis() * fold);
        // Keeps only the part of the swing axis square to the twist axis: for twist X, (1, 1, 0)
        // becomes (0, 1, 0). If nothing is left the two were parallel, and any perpendicular
        // serves.
        y -= axis * axis.dot(y);
        if (y.length2() < 1e-10f) {
            btVector3 unused;
            btPlaneSpace1(axis, y, unused);
        }
        y.normalize();
        basis = FromColumns(axis, y, axis.cross(y));
    }
    const btTransform frameA(basis, ToBt(anchor));
    btTransform frameB;
    if (jr.b) {
        // The connected side is fixed where A's frame is in the rest pose, not where the
        // bodies happen to be now (a fighter despawned crumpled stands straight when reused).
        if (!j._hasRest) CaptureRest(j);
        const Transform& tb = jr.b->owner->GetTransform();
        // The rest matrix applied to the connected object's present matrix gives where the own
        // object would stand at rest: captured 1 m along X from it, that is X = 11 once the
        // connected object is at 10. If no rotation fits the present mirror, the present pose is
        // used below.
        const std::optional<btTransform> rest = PoseOf(tb.LocalToWorldMatrix() * j._rest, scaleA);
        // Reads from right to left: A's local frame goes to the world through the rest pose, then
        // into B's body space.
        frameB = PoseOf(tb).inverse() * rest.value_or(PoseOf(ta)) * frameA;
    } else {
        // Held to the world where it stands when it takes effect.
        frameB = PoseOf(ta) * frameA;
    }

    std::unique_ptr<btTypedConstraint> constraint;
    if (auto* hj = dynamic_cast<HingeJoint*>(&j)) {
        auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
        if (hj->UseLimits()) hinge->setLimit(glm::radians(hj->MinAngle()), glm::radians(hj->MaxAngle()));
        constraint = std::move(hinge);
    } else if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
        auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
        // Bullet's first swing span is about Z, its second about Y.
        cone->setLimit(glm::radians(cj->Swing2Limit()), glm::radians(cj->Swing1Limit()),
                       glm::radians(cj->TwistLimit()));
        constraint = std::move(cone);
    } else if (dynamic_cast<FixedJoint*>(&j)) {
        constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
    } else {
        return false;
    }
    // The second argument turns off collisions between the joined bodies; a joint to the world has
    // no second object to leave out. The record owns the constraint and the world only refers to
    // it.
    world.addConstraint(constraint.get(), jr.b && !j._enableCollision);
    jr.native = std::move(constraint);
    bodyA.activate(true);
    if (jr.b) bodyB.activate(true);
    return true;
}

// ---- contacts ----

void PhysicsWorldImpl::ReportContacts() {
    struct Event {
        Ref<Rigidbody> receiver;
        Ref<GameObject> other;
        Ref<Rigidbody> otherBody;
        Collision data;
    };
    // Events are gathered first and sent after the loop, since a subscriber can change the bodies
    // and manifolds being walked.
    std::vector<Event> events;
    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        BodyRecord* a = RecordOf(m->getBody0());
        BodyRecord* b = RecordOf(m->getBody1());
        if (!a || !b) continue;
        if (a->kind != BodyKind::Dynamic && b->kind != BodyKind::Dynamic) continue;
        // Ordering the ids makes one key per pair: 7 and 3 give (3, 7) whichever body Bullet lists
        // first.
        const auto key = std::minmax(a->id, b->id);
        // The insert runs first, so a lasting contact is also noted for the next step. It fails
        // for a further manifold of the same pair, and touching filters out pairs already in
        // contact after the previous step; only a new contact passes.
        if (!now.insert(key).second || touching.count(key)) continue;
        if (!a->rigidbody && !b->rigidbody) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        float impulse = 0.0f;
        for (int c = 0; c < m->getNumContacts(); ++c)
            impulse += m->getContactPoint(c).getAppliedImpulse();
        const glm::vec3 point = ToGlm((first.getPositionWorldOnA() + first.getPositionWorldOnB()) * 0.5f);
        const glm::vec3 normal = ToGlm(first.m_normalWorldOnB); // from b towards a
        // Velocities of the approach, before the step resolved the contact.
        const glm::vec3 velocityA = a->velocityBeforeStep;
        const glm::vec3 velocityB = b->velocityBeforeStep;
        // Each side hears the event from its own view. If a moves at 3 along X towards a resting
        // b, a receives relative velocity 3 and b receives -3, with the normals opposed too.
        if (a->rigidbody)
            events.push_back({a->rigidbody, b->owner, b->rigidbody,
                              Collision{nullptr, nullptr, point, normal, velocityA - velocityB, impulse}});
        if (b->rigidbody)
            events.push_back({b->rigidbody, a->owner, a->rigidbody,
                              Collision{nullptr, nullptr, point, -normal, velocityB - velocityA, impulse}});
    }
    // Replaced before a subscriber runs: a handler that destroys a body can make DestroyBody erase
    // its pairs, and that must act on the new set.
    touching = std::move(now);
    // Subscribers may destroy anything; each event re-checks what it names.
    for (Event& e : events) {
        Rigidbody* receiver = e.receiver.Get();
        GameObject* other = e.other.Get();
        if (!receiver || !other) continue;
        e.data.Other = other;
        e.data.OtherBody = e.otherBody.Get();
        try {
            receiver->CollisionEntered().Execute(e.data);
        } catch (...) {
            // An exception from one subscriber is logged here, so the remaining events are still
            // sent.
            Debug::LogException(std::current_exception());
        }
    }
}

} // namespace Detail
} // namespace Engine
