#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillon::Common::Extensions {

namespace SceneObjectExtensions {

// Makes a live copy of a scene object under `parent` (nullptr: a root). Installed by whoever
// owns object copying (the type registry), once at start-up.
using Cloner = std::function<Engine::GameObject*(Engine::GameObject& original, Engine::GameObject* parent)>;
void SetCloner(Cloner cloner);
// Copies the lower-left and upper-right rectangle offsets of a UI transform onto another;
// installed with the UI model. Without one, plain transforms have no offsets to copy.
using RectOffsetCopier = std::function<void(const Engine::Transform& from, Engine::Transform& to)>;
void SetRectOffsetCopier(RectOffsetCopier copier);

// Puts `child` under `parent` at its origin: no local rotation, position zero, scale one.
void InitializeParent(Engine::GameObject& child, Engine::GameObject* parent);

// An active copy of `original` at the origin of `parent` (InitializeParent); with
// `saveOffests` the copy takes the original's rectangle offsets. Needs a cloner
// (std::logic_error otherwise).
Engine::GameObject* InstantiateInParent(Engine::GameObject& original, Engine::GameObject* parent,
                                        bool saveOffests = false);
Engine::GameObject* InstantiateInParent(Engine::GameObject& original, Engine::Transform* parent,
                                        bool saveOffests = false);
// The copy's T component (nullptr when it has none).
template <class T>
requires std::is_base_of_v<Engine::Component, T> T*
InstantiateInParent(T& original, Engine::GameObject* parent, bool saveOffests = false) {
    Engine::GameObject* copy = InstantiateInParent(original.GetGameObject(), parent, saveOffests);
    return copy ? copy->GetComponent<T>() : nullptr;
}

// A new empty child named `name` at the origin of `parent`, scale one.
Engine::GameObject* CreateEmptyChild(Engine::GameObject& parent, std::string name);
Engine::GameObject* CreateEmptyChild(Engine::Transform& parent, std::string name);

namespace Detail {
std::vector<Engine::Ref<Engine::GameObject>> ChildHandles(const Engine::GameObject& parent);
}

// For each child, last to first, that still exists and that `predicate` accepts (every
// child without one), calls `action`. Children may be removed or moved by the action.
void GetChildren(const Engine::Transform* transform,
                 const std::function<bool(Engine::GameObject&)>& predicate,
                 const std::function<void(Engine::GameObject&)>& action);
// The same over each child's T component; children without one are skipped.
template <class T>
void GetChildren(const Engine::Transform* transform, const std::function<bool(T&)>& predicate,
                 const std::function<void(T&)>& action) {
    if (!transform) return;
    const auto children = Detail::ChildHandles(transform->GetGameObject());
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Engine::GameObject* child = it->Get();
        if (!child || child->IsDestroyed()) continue;
        T* component = child->GetComponent<T>();
        if (!component) continue;
        if (!predicate || predicate(*component)) action(*component);
    }
}

// Detaches and destroys (at the end of the frame) every child `predicate` accepts, last to first.
void RemoveAllChildren(const Engine::Transform* transform,
                       const std::function<bool(Engine::GameObject&)>& predicate);
void RemoveAllChildren(const Engine::Transform* transform);

// The T components of the object, then of each child in order, depth first, active or not.
template <class T>
std::vector<T*> GetComponentsInChildHierarchy(const Engine::GameObject* gameObject) {
    std::vector<T*> out;
    if (!gameObject) return out;
    for (T* own : gameObject->GetComponents<T>())
        out.push_back(own);
    for (Engine::GameObject* child : gameObject->Children())
        for (T* found : GetComponentsInChildHierarchy<T>(child))
            out.push_back(found);
    return out;
}

// The first T in the object or its descendants; only active ones unless `includeInactive`.
template <class T>
T* GetComponentInChildren(const Engine::GameObject* gameObject, bool includeInactive) {
    return gameObject ? gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// The object's T component, added when it has none.
template <class T>
T* EnsureComponent(Engine::GameObject& gameObject) {
    if (T* existing = gameObject.GetComponent<T>()) return existing;
    return gameObject.AddComponent<T>();
}

// The names of the ancestors from the root down, each followed by `separator`, then the
// object's own name. A missing transform logs "Target transrom is null" and gives "".
std::string GetFullHierarchyName(const Engine::Transform* transform, std::string_view separator);

// Active in hierarchy; false for a missing object.
bool GetActive(const Engine::GameObject* gameObject);

template <class T>
T FixLocalShaders(T source) {
    return source;
}

} // namespace SceneObjectExtensions

} // namespace Quillon::Common::Extensions
