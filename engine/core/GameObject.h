#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

template <class T>
const ComponentTypeInfo& TypeInfoOf() {
    static const ComponentTypeInfo info = MakeComponentTypeInfo<T>();
    return info;
}

// A scene node: name, tag, layer, its own active flag, a parent (or a scene, for roots),
// ordered children, one transform and components. It is active in hierarchy when it and
// every ancestor are active.
class GameObject final : public Object {
public:
    // Creates a scene object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Creates a root of the given scene.
    static GameObject* CreateIn(Scene& scene, std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // How often it has left the active hierarchy: lets followers (tweens) notice a despawn
    // even when the object was switched on again before they looked.
    std::uint64_t DeactivationCount() const { return _deactivations; }

    Transform& GetTransform() const { return *_transform; }
    // Replaces the plain transform by a derived kind (UI rectangles), keeping local values.
    template <class T>
    T& UseTransform() {
        if (auto* t = dynamic_cast<T*>(_transform.get())) return *t;
        auto replacement = std::make_unique<T>(*this);
        replacement->SetLocalPosition(_transform->LocalPosition());
        replacement->SetLocalRotation(_transform->LocalRotation());
        replacement->SetLocalScale(_transform->LocalScale());
        T& ref = *replacement;
        _transform = std::move(replacement);
        return ref;
    }

    Scene* GetScene() const { return _scene; }

    // ---- hierarchy ----
    GameObject* Parent() const { return _parent; }
    // Moves this object under `parent` (nullptr: a root of its scene). With
    // `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Changes whenever any scene object is moved to another parent, so caches of an object's
    // ancestors can tell at a glance that they still hold.
    static std::uint64_t HierarchyVersion();
    std::size_t ChildCount() const { return _children.size(); }
    GameObject* Child(std::size_t index) const { return _children.at(index).get(); }
    std::vector<GameObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // A descendant by a path of names ("Buttons/Play"); nullptr when there is none.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;
    // Names from the root down to this object, joined with '/'.
    std::string Path() const;

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component), TypeInfoOf<T>());
        return raw;
    }
    // For factories that know the type only at run time (the type registry).
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentTypeInfo& info);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (auto& child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // ---- finding in the loaded scenes (the persistent one included) ----
    // The first active scene object with that name, or that path from a root ("UI/Panel").
    static GameObject* FindInScenes(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* root : AllRoots())
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : AllRoots())
            root->CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Roots of every loaded scene, in scene order, the persistent scene last.
    static std::vector<GameObject*> AllRoots();

    // ---- destruction and persistence ----
    // Destroys a scene object (with its children) or a component at the end of the frame.
    static void Destroy(Object* target);
    // Destroys at once; for tools and tests.
    static void DestroyImmediate(Object* target);
    // Moves a root object to the persistent scene, which survives scene changes.
    static void DontDestroyOnLoad(GameObject* object);

    bool IsDestroyed() const { return _destroyed; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Component;
    friend class SceneManager;

    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& info);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children)
            child->CollectInChildren<T>(out, includeInactive);
    }
    // Brings the cached hierarchy state and every component's lifecycle up to date, top-down.
    void RefreshActivation();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    std::uint64_t _deactivations = 0;
    bool _destroyed = false;
    bool _destroyQueued = false;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::unique_ptr<Transform> _transform;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

} // namespace Engine
