/*
 * Hands out copies of one template and takes them back for reuse. Allocate() puts inactive copies
 * on the free list, Spawn() moves one to the spawned set and activates it, and Unspawn() reverses
 * that. The pool never calls the PoolableUtils notifiers, so OnSpawn() and OnUnspawn() run only
 * when a caller sends them.
 */
#include "gui/GuiPool.h"

#include "common/extensions/SceneObjectExtensions.h"
#include "engine/ui/RectTransform.h"
#include "messaging/VellumLog.h"

#include <glm/gtc/quaternion.hpp>

namespace Vellum::Gui::GuiPool {

using Quillon::Common::Extensions::SceneObjectExtensions::InitializeParent;
using Quillon::Common::Extensions::SceneObjectExtensions::InstantiateInParent;

// Owner is a plain pointer set by Allocate(), so the pool must outlive this call. Without an owner
// nothing happens.
void PoolComponent::Unspawn() {
    if (Owner) Owner->Unspawn(&GetGameObject());
}

Pool::Pool(Engine::GameObject& original, Engine::Transform* parent)
    : _original(&original), _parent(parent ? &parent->GetGameObject() : nullptr) {}

void Pool::ResetPlacement(Engine::GameObject& instance) {
    auto& transform = instance.GetTransform();
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
}

// Throws when the template has been destroyed; a count of zero or less adds nothing.
void Pool::Allocate(int count) {
    auto* original = _original.Get();
    if (!original) throw std::logic_error("The pool's template was destroyed");
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* instance = InstantiateInParent(*original, _parent.Get());
        ResetPlacement(*instance);
        instance->SetActive(false);
        instance->AddComponent<PoolComponent>()->Owner = this;
        _freeObjects.emplace_back(instance);
    }
}

Engine::GameObject* Pool::Spawn() {
    // Instances destroyed while they waited are dropped rather than handed out.
    while (!_freeObjects.empty() && !_freeObjects.back())
        _freeObjects.pop_back();
    // The list works from its back: with A and B free, B goes out first, then A, then a newly made
    // copy.
    if (_freeObjects.empty()) Allocate(1);
    Engine::GameObject* instance = _freeObjects.back().Get();
    _freeObjects.pop_back();
    instance->SetActive(true);
    _spawnedObjects.insert(instance);
    return instance;
}

// Only the pointer value is looked up. A second Unspawn() of the same instance is logged too,
// because the first one removed it from the set.
void Pool::Unspawn(Engine::GameObject* instance) {
    if (!instance || !_spawnedObjects.contains(instance)) {
        Utils::VellumLog::LogError("Trying to unspawn object from another pool");
        return;
    }
    // Moved first, so that the reset position and scale are relative to the pool's own parent.
    instance->SetParent(_parent.Get(), false);
    ResetPlacement(*instance);
    instance->SetActive(false);
    _spawnedObjects.erase(instance);
    _freeObjects.emplace_back(instance);
}

Engine::GameObject* Pool::SpawnUnder(Engine::Transform* parent, bool saveOffests) {
    Engine::GameObject* instance = Spawn();
    InitializeParent(*instance, parent ? &parent->GetGameObject() : nullptr);
    if (saveOffests) {
        auto* from =
            _original ? dynamic_cast<const Engine::RectTransform*>(&_original->GetTransform()) : nullptr;
        auto* to = dynamic_cast<Engine::RectTransform*>(&instance->GetTransform());
        // Offsets stay untouched if the template is gone or either side has no RectTransform.
        if (from && to) {
            to->SetOffsetMin(from->OffsetMin());
            to->SetOffsetMax(from->OffsetMax());
        }
    }
    return instance;
}

namespace {
template <class Fn>
void ForEachPoolable(Engine::GameObject& object, const Fn& fn) {
    // Copied first: a handler may add or remove components or children.
    std::vector<IPoolable*> own;
    for (const auto& component : object.Components())
        if (auto* poolable = dynamic_cast<IPoolable*>(component.get())) own.push_back(poolable);
    for (auto* poolable : own)
        fn(*poolable);
    // Children are listed after the object's own handlers have run, and through handles, so a
    // child destroyed by an earlier handler is skipped.
    for (const auto& child : Quillon::Common::Extensions::SceneObjectExtensions::Detail::ChildHandles(object))
        if (auto* c = child.Get()) ForEachPoolable(*c, fn);
}
} // namespace

void PoolableUtils::NotifySpawn(Engine::GameObject& root) {
    ForEachPoolable(root, [](IPoolable& p) { p.OnSpawn(); });
}

void PoolableUtils::NotifyUnspawn(Engine::GameObject& root) {
    ForEachPoolable(root, [](IPoolable& p) { p.OnUnspawn(); });
}

} // namespace Vellum::Gui::GuiPool
