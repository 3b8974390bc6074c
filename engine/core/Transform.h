#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace Engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. UI objects use a
// derived rectangle transform.
class Transform {
public:
    // Keeps a plain pointer without owning the object, so the owner must outlive its transform.
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    virtual ~Transform() = default;
    // Not copyable: a copy would point at the same owner, giving one object two placements.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    // Setting the value a transform already has is no change (its version stays).
    void SetLocalPosition(const glm::vec3& p) {
        if (p == _localPosition) return;
        _localPosition = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& r) {
        const glm::quat n = glm::normalize(r);
        if (n == _localRotation) return;
        _localRotation = n;
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        if (s == _localScale) return;
        _localScale = s;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const; // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    // Inverts the full matrix on every call; keep the result when converting many points.
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    // The world orientation as a proper rotation. Under a mirrored parent (a negative scale)
    // the drawn frame is this rotation times LossyScale(), whose signs carry the mirror, so
    // Rotation() * (LossyScale() * v) is where the local vector v is drawn; physics relies on
    // that to put bodies where their objects are drawn.
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    // Component-wise product of the scales up the chain, signs included.
    glm::vec3 LossyScale() const;
    glm::vec3 EulerAngles() const; // degrees, world
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // The delta is in the parent's space, so neither this object's rotation nor its scale affects
    // it.
    void Translate(const glm::vec3& delta) { SetLocalPosition(_localPosition + delta); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));

    // Changes whenever this transform or any ancestor changes, or the object is moved to
    // another parent; lets physics and renderers notice moves without polling values.
    std::uint64_t Version() const;
    // Changes only with this transform's own values.
    std::uint64_t LocalVersion() const { return _version; }
    // The animation system marks the values it has just written; a later change by code clears
    // the mark. Physics carries a sleeping body posed by animation along asleep, as it does
    // for moves of its parents, and wakes one that code has moved.
    void MarkAnimated() { _animatedVersion = _version; }
    bool PosedByAnimation() const { return _animatedVersion != 0 && _animatedVersion == _version; }

protected:
    // Every change takes a stamp newer than any before it, so the newest stamp up the chain
    // tells whether anything that places this object changed.
    void Touch() { _version = ++s_lastStamp; }

private:
    friend class GameObject; // re-parenting moves the object
    void World(glm::quat& rotation, glm::vec3& scale) const;

    inline static std::uint64_t s_lastStamp = 0;
    GameObject* _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    std::uint64_t _version = 0;
    std::uint64_t _animatedVersion = 0; // _version as the animation system left it
};

} // namespace Engine
