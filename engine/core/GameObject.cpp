/*
 * Builds and changes the tree of scene objects, searches it and tears it down. Each object is
 * owned by one list, its parent's children or its scene's roots, and moving it means taking it out
 * of one list and putting it in another. Changes that can affect activity end in
 * RefreshActivation, which caches the result and drives component callbacks through
 * Lifecycle::Update. Those callbacks may change the tree again, so code that runs them checks
 * afterwards whether its objects are still alive. Destroy only queues a target, while
 * DestroyImmediate runs the final callbacks and hands ownership to the runtime.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <stdexcept>

namespace Engine {

GameObject::GameObject(std::string name, Scene* scene)
    : _name(std::move(name)), _scene(scene), _transform(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() = default;

// A child takes its parent's scene. Without a parent the object becomes a root of the active
// scene, or of the default scene when none is active.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent) {
        if (parent->_destroyed) throw std::invalid_argument("parent");
        auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), parent->_scene));
        GameObject* raw = object.get();
        raw->_parent = parent;
        parent->_children.push_back(std::move(object));
        raw->RefreshActivation();
        return raw;
    }
    Runtime& rt = Runtime::Current();
    Scene* scene = rt.ActiveScene();
    return CreateIn(scene ? *scene : rt.DefaultScene(), std::move(name));
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene));
    GameObject* raw = object.get();
    scene._roots.push_back(std::move(object));
    raw->RefreshActivation();
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::invalid_argument("layer");
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivation();
}

// Uses the parent's cached flag, or the scene's live flag for a root, so a parent must be updated
// before its children. The walk ends where the flag does not change: a child switched off itself
// stays inactive when its parent turns on, and its subtree is not visited.
void GameObject::RefreshActivation() {
    const bool should =
        _activeSelf && !_destroyed && (_parent ? _parent->_activeInHierarchy : (_scene && _scene->_live));
    if (should == _activeInHierarchy) return;
    _activeInHierarchy = should;
    if (!should) ++_deactivations;
    auto token = Token();
    // Callbacks may add, remove or move things; walk snapshots and re-check liveness.
    std::vector<Ref<Component>> components;
    components.reserve(_components.size());
    for (auto& c : _components)
        components.emplace_back(c.get());
    for (auto& ref : components) {
        if (!token->alive) return;
        // Update reads the object's current state, not `should`, so if an earlier callback
        // switched the object back, the remaining components follow the newer state.
        if (Component* c = ref.Get()) Lifecycle::Update(*c);
    }
    std::vector<Ref<GameObject>> children;
    children.reserve(_children.size());
    for (auto& child : _children)
        children.emplace_back(child.get());
    for (auto& ref : children) {
        if (!token->alive) return;
        // A callback may have moved the child elsewhere; SetParent has then already refreshed it
        // under its new parent.
        if (GameObject* child = ref.Get(); child && child->_parent == this) child->RefreshActivation();
    }
}

// `info` is kept by pointer, so it must outlive the component. On an inactive object the closing
// Update does not call Awake; that happens when RefreshActivation first turns the object on.
void GameObject::Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& info) {
    if (_destroyed) throw std::logic_error("Cannot add a component to a destroyed scene object");
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_typeInfo = &info;
    _components.push_back(std::move(component));
    Lifecycle::Guarded([&] { raw->OnAttached(info); });
    // OnAttached may have destroyed the component, which must then not be woken.
    if (raw->IsAlive()) Lifecycle::Update(*raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentTypeInfo& info) {
    if (!component) throw std::invalid_argument("component");
    Component* raw = component.get();
    Attach(std::move(component), info);
    return raw;
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children)
        out.push_back(c.get());
    return out;
}

// The list that owns this object. It follows `_parent` and `_scene`, so both must still describe
// the old place when the object is detached.
std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
    if (_parent) return _parent->_children;
    return _scene->_roots;
}

int GameObject::SiblingIndex() const {
    auto& list = SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    if (current < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    // Any index outside the list, negative ones included, means the last place.
    const int target = (index < 0 || index > last) ? last : index;
    if (target == current) return;
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    // The target counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    list.insert(list.begin() + target, std::move(self));
}

// Follows direct children by name, one segment at a time, inactive ones included. Empty segments
// are skipped, so "a//b" equals "a/b" and an empty path returns this object. The first child with
// a matching name is taken, with no return to try a later namesake.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& child : node->_children)
            if (!child->_destroyed && child->_name == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<GameObject*>(node);
}

// An object counts as a child of itself, which lets SetParent reject both itself and its
// descendants with one test.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

// Leaves `_parent` and `_scene` as they were. The caller must store the returned pointer, since
// dropping it deletes the object and its subtree.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = SiblingList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            auto self = std::move(*it);
            list.erase(it);
            return self;
        }
    }
    return nullptr;
}

// Each object stores its own scene pointer, so the whole subtree has to be rewritten.
void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children)
        child->SetSceneRecursive(scene);
}

namespace {
// Raised only by SetParent, once its checks have passed; creating, destroying or reordering
// objects leaves it unchanged.
std::uint64_t g_hierarchyVersion = 0;
}

std::uint64_t GameObject::HierarchyVersion() {
    return g_hierarchyVersion;
}

// All checks come before the first change, so a throw leaves the tree untouched. Without a parent
// the object becomes a root of the scene it is already in.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) throw std::invalid_argument("parent");
    if (parent && parent->_destroyed) throw std::invalid_argument("parent");
    ++g_hierarchyVersion;
    // Must be read before the move, because the matrix depends on the old parent chain.
    const glm::mat4 world = _transform->LocalToWorldMatrix();
    auto self = DetachFromOwner();
    if (parent) {
        _parent = parent;
        SetSceneRecursive(parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        _parent = nullptr;
        _scene->_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        // Expresses the old world pose in the new parent's space: with an unrotated, unscaled
        // parent at x = 10, an object at world x = 12 gets local x = 2.
        const glm::mat4 local =
            _parent ? glm::inverse(_parent->GetTransform().LocalToWorldMatrix()) * world : world;
        glm::vec3 scale, translation, skew;
        glm::vec4 perspective;
        glm::quat rotation;
        // Skew and perspective are dropped, so a sheared pose is not kept exactly. If the matrix
        // cannot be decomposed, the local pose stays as it was.
        if (glm::decompose(local, scale, rotation, translation, skew, perspective)) {
            _transform->SetLocalPosition(translation);
            _transform->SetLocalRotation(rotation);
            _transform->SetLocalScale(scale);
        }
    }
    _transform->Touch(); // placed by another chain now, even where the local pose stays
    // The new parent may differ in activity, so callbacks run here, after the tree and pose are
    // settled.
    RefreshActivation();
}

std::vector<GameObject*> GameObject::AllRoots() {
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            out.push_back(root);
    return out;
}

// With a slash, the first segment must name an active root and the rest is looked up below it; if
// that fails, the next root of the same name is tried. Without one, the name may match at any
// depth.
GameObject* GameObject::FindInScenes(std::string_view nameOrPath) {
    const auto slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    if (slash != std::string_view::npos) {
        for (GameObject* root : AllRoots())
            if (root->ActiveInHierarchy() && root->Name() == first)
                if (GameObject* found = root->Find(rest); found && found->ActiveInHierarchy()) return found;
        return nullptr;
    }
    // Depth-first over active objects.
    struct Search {
        static GameObject* By(GameObject* o, std::string_view name) {
            // Nothing below an inactive object can be active, so the whole branch is skipped.
            if (!o->ActiveInHierarchy()) return nullptr;
            if (o->Name() == name) return o;
            for (GameObject* child : o->Children())
                if (GameObject* found = By(child, name)) return found;
            return nullptr;
        }
    };
    for (GameObject* root : AllRoots())
        if (GameObject* found = Search::By(root, first)) return found;
    return nullptr;
}

// Lists active objects only, parents before their children, root by root; FindWithTag returns the
// first of this order.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    struct Search {
        static void By(GameObject* o, std::string_view t, std::vector<GameObject*>& found) {
            if (!o->ActiveInHierarchy()) return;
            if (o->CompareTag(t)) found.push_back(o);
            for (GameObject* child : o->Children())
                By(child, t, found);
        }
    };
    for (GameObject* root : AllRoots())
        Search::By(root, tag, out);
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// No callback runs here. The queued flag keeps a second call for the same target from queueing it
// twice.
void GameObject::Destroy(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->_destroyQueued) return;
        go->_destroyQueued = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->_destroyQueued) return;
        c->_destroyQueued = true;
    }
    Runtime::Current().QueueDestroy(*target);
}

namespace {
// Components that never woke get no OnDestroy. An object's own components are called before those
// of its children.
void CallOnDestroy(GameObject& go) {
    for (auto& c : go.Components()) {
        if (c->IsAlive() && c->HasAwoken() && (c->TypeInfo().Implemented & CbOnDestroy))
            Lifecycle::Guarded([&] { c->OnDestroy(); });
    }
    for (GameObject* child : go.Children())
        CallOnDestroy(*child);
}
} // namespace

void GameObject::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive()) return;
    Runtime& rt = Runtime::Current();
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->_destroyed) return;
        // Set first, so that RefreshActivation computes inactive and a nested call from a callback
        // returns at once.
        go->_destroyed = true;
        go->RefreshActivation(); // OnDisable, top-down
        // A callback may have destroyed an ancestor, which takes this object with it.
        if (!go->IsAlive()) return;
        CallOnDestroy(*go);
        if (!go->IsAlive()) return;
        // Mark the whole hierarchy dead, then release it from its owner.
        struct Marker {
            static void Kill(GameObject& o) {
                o._destroyed = true;
                for (auto& c : o._components) {
                    c->_destroyed = true;
                    c->StopAllRoutines();
                    c->MarkDead();
                }
                for (auto& child : o._children)
                    Kill(*child);
                o.MarkDead();
            }
        };
        Marker::Kill(*go);
        // Handing over the top object is enough, as it owns its whole subtree.
        rt.Bury(go->DetachFromOwner());
        return;
    }
    auto* c = dynamic_cast<Component*>(target);
    if (!c || c->_destroyed) return;
    GameObject& owner = *c->_gameObject;
    // From here Lifecycle::Update ignores the component, so OnDisable has to be called directly
    // below. StartRoutine also refuses new routines once `_live` is cleared.
    c->_destroyed = true;
    if (c->_live) {
        c->_live = false;
        rt.ComponentLeftLive(*c);
        if (c->TypeInfo().Implemented & CbOnDisable) Lifecycle::Guarded([&] { c->OnDisable(); });
    }
    if (c->_awoken && (c->TypeInfo().Implemented & CbOnDestroy)) Lifecycle::Guarded([&] { c->OnDestroy(); });
    // Stopped after the callbacks, which still run with the component alive and in its owner's
    // list.
    c->StopAllRoutines();
    c->MarkDead();
    auto& list = owner._components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            auto owned = std::move(*it);
            list.erase(it);
            rt.Bury(std::move(owned));
            break;
        }
    }
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->_destroyed) return;
    if (object->_parent) {
        Debug::LogWarning("DontDestroyOnLoad only works for root scene objects: \"" + object->Path() + "\"");
        return;
    }
    Runtime& rt = Runtime::Current();
    Scene& persistent = rt.PersistentScene();
    if (object->_scene == &persistent) return;
    // Detaching looks in the current scene's roots, so it must come before the scene pointer
    // changes.
    auto self = object->DetachFromOwner();
    object->SetSceneRecursive(&persistent);
    persistent._roots.push_back(std::move(self));
    // A root's activity depends on its scene being live, so it is worked out again for the
    // persistent scene.
    object->RefreshActivation();
}

} // namespace Engine
