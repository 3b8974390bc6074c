#pragma once

#include "ecs/EntitiesContainer.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"

#include <typeindex>
#include <vector>

namespace RxECS {

class Entity;

template <class T = void>
class EntityComponent;

// The common base of entity components: a piece of data or behaviour on an entity's scene
// object. It tells its entity when it is enabled, disabled, first started or destroyed, and
// the entity publishes the new set of enabled components late in the frame.
//
// The base runs the engine callbacks itself; a concrete class does its work in
// OnComponentCreation / OnComponentEnable / OnComponentDisable. A concrete class that declares
// an engine callback of its own is reported in the error log when it is added.
template <>
class EntityComponent<void> : public Engine::Component {
public:
    // The entity of this scene object, once known (at the latest after the first start).
    Entity* GetEntity() const;
    Engine::SubscriptionBag& LifetimeDisposables() { return _lifetimeDisposables; }

    void Enable() {
        if (!Enabled()) SetEnabled(true);
    }
    void Disable() {
        if (Enabled()) SetEnabled(false);
    }

    virtual void OnComponentCreation() {}
    virtual void OnComponentEnable() {}
    virtual void OnComponentDisable() {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    EntityComponent() = default;
    void OnAttached(const Engine::ComponentTypeInfo& info) override;

private:
    friend class Entity;
    void MarkEntityForUpdate() const;

    Engine::SubscriptionBag _lifetimeDisposables;
    Engine::Ref<Entity> _parentEntity;
};

// Base of a concrete entity component class T (`class Health : public EntityComponent<Health>`).
template <class T>
class EntityComponent : public EntityComponent<void> {
public:
    // The registered entities on which a T is enabled.
    static std::vector<Entity*> GetAllEntities() {
        auto* container = EntitiesContainer::Instance();
        return container ? container->GetAllEntitiesWithComponent(typeid(T)) : std::vector<Entity*>{};
    }

protected:
    EntityComponent() = default;
};

} // namespace RxECS
