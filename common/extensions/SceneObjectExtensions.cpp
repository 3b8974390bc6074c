/*
 * Copies, places, walks and names objects in the scene hierarchy. Copying relies on two
 * process-wide hooks: a cloner, which must be installed before InstantiateInParent is called, and
 * an offset copier, which may stay unset. Child removal is built on GetChildren, which walks a
 * snapshot of handles, so its actions may change the hierarchy as they go.
 */
#include "common/extensions/SceneObjectExtensions.h"

#include "messaging/VellumLog.h"

#include <stdexcept>

namespace Quillon::Common::Extensions {

namespace {
// A function-local static is built on first use, so a hook can be installed even during another
// file's static initialization. It starts out empty.
SceneObjectExtensions::Cloner& InstalledCloner() {
    static SceneObjectExtensions::Cloner cloner;
    return cloner;
}
SceneObjectExtensions::RectOffsetCopier& InstalledOffsetCopier() {
    static SceneObjectExtensions::RectOffsetCopier copier;
    return copier;
}
} // namespace

void SceneObjectExtensions::SetCloner(Cloner cloner) {
    // Replaces the previous cloner; passing an empty one uninstalls it, and InstantiateInParent
    // then throws.
    InstalledCloner() = std::move(cloner);
}

void SceneObjectExtensions::SetRectOffsetCopier(RectOffsetCopier copier) {
    InstalledOffsetCopier() = std::move(copier);
}

void SceneObjectExtensions::InitializeParent(Engine::GameObject& child, Engine::GameObject* parent) {
    child.SetParent(parent, false);
    Engine::Transform& t = child.GetTransform();
    // Local values are relative to the parent, so they are set after it: the child ends at the
    // parent's origin, unrotated and at unit scale. glm::quat takes w first, which makes this the
    // identity.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

Engine::GameObject* SceneObjectExtensions::InstantiateInParent(Engine::GameObject& original,
                                                               Engine::GameObject* parent, bool saveOffests) {
    const Cloner& clone = InstalledCloner();
    if (!clone) throw std::logic_error("No scene-object cloner is installed");
    Engine::GameObject* copy = clone(original, parent);
    if (!copy) return nullptr;
    // The copy is switched on even when the original is an inactive template.
    copy->SetActive(true);
    InitializeParent(*copy, parent);
    // Comes after InitializeParent, whose reset of the local position would otherwise overwrite
    // what the copier wrote. Without an installed copier the flag has no effect.
    if (saveOffests) {
        if (const RectOffsetCopier& copyOffsets = InstalledOffsetCopier())
            copyOffsets(original.GetTransform(), copy->GetTransform());
    }
    return copy;
}

Engine::GameObject* SceneObjectExtensions::InstantiateInParent(Engine::GameObject& original,
                                                               Engine::Transform* parent, bool saveOffests) {
    return InstantiateInParent(original, parent ? &parent->GetGameObject() : nullptr, saveOffests);
}

Engine::GameObject* SceneObjectExtensions::CreateEmptyChild(Engine::GameObject& parent, std::string name) {
    Engine::GameObject* child = Engine::GameObject::Create(std::move(name), &parent);
    child->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    child->GetTransform().SetLocalScale(glm::vec3(1.0f));
    return child;
}

Engine::GameObject* SceneObjectExtensions::CreateEmptyChild(Engine::Transform& parent, std::string name) {
    return CreateEmptyChild(parent.GetGameObject(), std::move(name));
}

void SceneObjectExtensions::GetChildren(const Engine::Transform* transform,
                                        const std::function<bool(Engine::GameObject&)>& predicate,
                                        const std::function<void(Engine::GameObject&)>& action) {
    if (!transform) return;
    // Handles taken before any action runs: an action may destroy children still to come.
    const auto children = Detail::ChildHandles(transform->GetGameObject());
    // Goes from last child to first: A, B, C are visited as C, B, A. Children added by an action
    // are not in the snapshot and are not visited.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Engine::GameObject* child = it->Get();
        // Covers both a handle that no longer resolves and an object still reachable but already
        // marked destroyed.
        if (!child || child->IsDestroyed()) continue;
        // The predicate is asked at the child's turn, so it sees what earlier actions did. An
        // empty predicate accepts every child, while `action` must be callable.
        if (!predicate || predicate(*child)) action(*child);
    }
}

void SceneObjectExtensions::RemoveAllChildren(const Engine::Transform* transform,
                                              const std::function<bool(Engine::GameObject&)>& predicate) {
    GetChildren(transform, predicate, [](Engine::GameObject& child) {
        // Detached first, so the parent stops listing the child at once, whenever the destruction
        // itself takes effect.
        child.SetParent(nullptr);
        Engine::GameObject::Destroy(&child);
    });
}

void SceneObjectExtensions::RemoveAllChildren(const Engine::Transform* transform) {
    RemoveAllChildren(transform, nullptr);
}

std::string SceneObjectExtensions::GetFullHierarchyName(const Engine::Transform* transform,
                                                        std::string_view separator) {
    if (!transform) {
        Vellum::Utils::VellumLog::LogError("Target transrom is null");
        return {};
    }
    std::string name = transform->GetGameObject().Name();
    // Climbs to the root, putting each ancestor in front: Button under Menu under Root with
    // separator "/" grows from "Button" to "Menu/Button" to "Root/Menu/Button". An object without
    // a parent gives just its own name.
    for (const Engine::GameObject* up = transform->GetGameObject().Parent(); up; up = up->Parent())
        name = up->Name() + std::string(separator) + name;
    return name;
}

std::vector<Engine::Ref<Engine::GameObject>>
SceneObjectExtensions::Detail::ChildHandles(const Engine::GameObject& parent) {
    std::vector<Engine::Ref<Engine::GameObject>> handles;
    handles.reserve(parent.ChildCount());
    for (Engine::GameObject* child : parent.Children())
        handles.emplace_back(child);
    return handles;
}

bool SceneObjectExtensions::GetActive(const Engine::GameObject* gameObject) {
    // Null counts as inactive, so callers need no check of their own.
    return gameObject && gameObject->ActiveInHierarchy();
}

} // namespace Quillon::Common::Extensions
