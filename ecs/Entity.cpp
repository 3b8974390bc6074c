/*
 * Keeps one component per class in _allComponents and derives from it the set of enabled classes
 * that systems match against. Components use Store and Forget and raise _needToUpdateRegistration;
 * LateUpdate turns that flag into one rebuild and one announcement, however many components
 * changed. The other engine callbacks move the entity in and out of the container.
 */
#include "ecs/Entity.h"

#include "engine/core/Debug.h"

namespace RxECS {

void Entity::Awake() {
    for (auto* component : GetGameObject().GetComponents<EntityComponent<>>())
        Store(*component);
    _entitiesContainer = EntitiesContainer::Instance();
    // A disabled entity stays out of the container until it is enabled.
    if (GetGameObject().ActiveSelf() && Enabled() && _entitiesContainer)
        _entitiesContainer->RegisterEntity(this);
}

void Entity::OnEnable() {
    if (auto* container = _entitiesContainer.Get()) container->RegisterEntity(this);
}

void Entity::OnDisable() {
    if (auto* container = _entitiesContainer.Get()) container->UnregisterEntity(this);
}

void Entity::OnDestroy() {
    if (auto* container = _entitiesContainer.Get()) container->UnregisterEntity(this);
}

void Entity::LateUpdate() {
    if (!_needToUpdateRegistration) return;
    // Lowered before the refresh: a subscriber that switches a component during the announcement
    // raises it again, and the next LateUpdate handles that change.
    _needToUpdateRegistration = false;
    RefreshRegistration();
}

void Entity::RefreshRegistration() {
    if (!GetGameObject().ActiveSelf()) return;
    _enabledComponents.clear();
    for (auto& [type, component] : _allComponents)
        if (component && component->Enabled()) _enabledComponents.insert(type);
    if (auto* container = _entitiesContainer.Get()) container->UpdateEntityRegistration(this);
}

void Entity::Store(EntityComponent<>& component) {
    // typeid of a reference yields the object's dynamic class, so the key is the most derived
    // class, not EntityComponent<>.
    const std::type_index type = typeid(component);
    auto it = _allComponents.find(type);
    if (it != _allComponents.end() && it->second) {
        if (it->second.Get() != &component)
            Engine::Debug::LogWarning("[Entity]: " + Name() + " already has a component of class " +
                                      component.TypeInfo().Name +
                                      "; the later one is left out of the entity.");
        return;
    }
    _allComponents[type] = &component;
    component._parentEntity = this;
}

void Entity::Forget(EntityComponent<>& component) {
    const std::type_index type = typeid(component);
    auto it = _allComponents.find(type);
    // A component that Store refused as the second of its class must not evict the stored one.
    if (it == _allComponents.end() || it->second.Get() != &component) return;
    _allComponents.erase(it);
    // Zero means the class was not in the published set, so there is nothing to announce.
    if (_enabledComponents.erase(type) == 0) return;
    // Systems hold the component; they must let go now, not after its memory is gone.
    if (auto* container = _entitiesContainer.Get()) container->UpdateEntityRegistration(this);
}

} // namespace RxECS
