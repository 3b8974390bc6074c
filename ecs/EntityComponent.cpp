/*
 * Passes a component's engine callbacks on to its entity and to the OnComponent hooks. Awake or
 * Start files the component with the Entity of its scene object, which sets _parentEntity; after
 * that, enabling and disabling raise the entity's update flag, and OnDestroy has the entity drop
 * the component. Without that link MarkEntityForUpdate does nothing, so Start raises the flag
 * itself.
 */
#include "ecs/EntityComponent.h"

#include "ecs/Entity.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace RxECS {

namespace {
// Engine callbacks the base runs itself or that a data component has no business with.
constexpr Engine::Callback kProhibited[] = {
    Engine::CbAwake,     Engine::CbStart,  Engine::CbOnEnable,   Engine::CbOnDisable,
    Engine::CbOnDestroy, Engine::CbUpdate, Engine::CbLateUpdate, Engine::CbFixedUpdate,
};
} // namespace

void EntityComponent<void>::OnAttached(const Engine::ComponentTypeInfo& info) {
    for (Engine::Callback callback : kProhibited)
        if (info.DeclaredOwn & callback)
            Engine::Debug::LogError("[EntityComponent]: Prohibited method declared! EntityComponent = " +
                                    info.Name + "; methodName = " + Engine::CallbackName(callback));
}

Entity* EntityComponent<void>::GetEntity() const {
    return _parentEntity.Get();
}

void EntityComponent<void>::MarkEntityForUpdate() const {
    if (Entity* entity = _parentEntity.Get()) entity->SetNeedToUpdateRegistration(true);
}

void EntityComponent<void>::Awake() {
    // An entity already on the object learns of components added after it at once.
    if (!_parentEntity)
        if (auto* entity = GetGameObject().GetComponent<Entity>()) entity->Store(*this);
    // Comes after Store, so the hook can already use GetEntity() if the object had an entity that
    // accepted this component.
    OnComponentCreation();
}

void EntityComponent<void>::OnEnable() {
    OnComponentEnable();
    MarkEntityForUpdate();
}

void EntityComponent<void>::Start() {
    auto* entity = GetGameObject().GetComponent<Entity>();
    if (!entity) entity = GetGameObject().AddComponent<Entity>();
    if (!entity->IsAlive()) return;
    // Has no effect when Awake already stored it: Store returns without a warning for the same
    // component.
    entity->Store(*this);
    entity->SetNeedToUpdateRegistration(true);
}

void EntityComponent<void>::OnDisable() {
    _lifetimeDisposables.Clear();
    MarkEntityForUpdate();
    OnComponentDisable();
}

void EntityComponent<void>::OnDestroy() {
    if (Entity* entity = _parentEntity.Get()) entity->Forget(*this);
}

} // namespace RxECS
