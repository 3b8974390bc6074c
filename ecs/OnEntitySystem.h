#pragma once

#include "ecs/EntitiesContainer.h"
#include "ecs/SystemAnnotations.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/ObservableValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace RxECS {

class Entity;
class SystemsContainer;

// A system over the registered entities whose enabled components include every required
// class and none of the excluded ones (see SystemAnnotations.h for how a system class names
// them). When enabled it first runs its own asynchronous OnSystemEnable(), then takes the
// suited entities, follows the container's announcements, reports every entity that enters
// (OnEntityRegistered) or leaves (OnEntityUnregistered) its set, and becomes Initialized.
//
// The base runs the engine callbacks itself; a concrete system works in the OnSystem…
// operations. A concrete class that declares an engine callback of its own is reported in the
// error log when it is added.
class OnEntitySystem : public Engine::Component {
public:
    Engine::SubscriptionBag& LifetimeDisposables() { return _lifetimeDisposables; }
    // In the order they were taken.
    const std::vector<Entity*>& AffectedEntities() const { return _affectedEntities; }
    const Engine::ReadOnlyObservableValue<bool>& Initialized() const { return _initialized; }
    const std::vector<std::string>& Tags() const { return _tags; }
    const std::vector<std::type_index>& RequiredComponents() const { return _requiredComponents; }
    const std::vector<std::type_index>& ExcludedComponents() const { return _excludedComponents; }

    bool IsEntitySuited(const Entity& entity) const;
    bool IsEntityTaken(const Entity& entity) const { return _entitiesDisposables.contains(&entity); }

    // Ties `disposable` to the entity's stay in this system: it is disposed when the entity
    // leaves. For an entity that is not taken it is disposed at once, as it has no owner.
    void AddToEntityDisposable(const Entity& entity, Engine::Subscription disposable);

    // The class's annotations (none by default).
    virtual SystemAnnotations Annotations() const { return {}; }

    // The system's own asynchronous start, awaited before it takes any entity.
    virtual Engine::Awaitable<> OnSystemEnable() { return Engine::CompletedAwaitable(); }
    virtual void OnSystemDisable() {}
    virtual void OnSystemUpdate() {}
    virtual void OnSystemFixedUpdate() {}
    virtual void OnSystemLateUpdate() {}
    virtual void OnEntityRegistered(Entity& /*entity*/) {}
    virtual void OnEntityUnregistered(Entity& /*entity*/) {}
    virtual std::vector<std::type_index> AdditionalRequiredComponents() const { return {}; }
    virtual std::vector<std::type_index> AdditionalExcludedComponents() const { return {}; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

protected:
    OnEntitySystem() = default;
    void OnAttached(const Engine::ComponentTypeInfo& info) override;

private:
    // Hooks for the narrower system kinds; they run right after the public reports.
    virtual void AfterEntityTaken(Entity& /*entity*/) {}
    virtual void AfterEntityReleased(Entity& /*entity*/) {}
    virtual void BeforeStateReset() {}

    Engine::Awaitable<> Initialize(std::uint64_t generation);
    bool StillCurrent(std::uint64_t generation) const { return generation == _generation && IsAlive(); }
    void TakeEntity(Entity& entity);
    void ReleaseEntity(Entity& entity);
    void OnRegistered(Entity& entity);
    void OnUnregistered(Entity& entity);
    void OnRegistrationUpdated(Entity& entity);

    Engine::SubscriptionBag _lifetimeDisposables;
    std::vector<Entity*> _affectedEntities;
    std::vector<std::type_index> _requiredComponents;
    std::vector<std::type_index> _excludedComponents;
    std::vector<std::type_index> _requiredSystems;
    Engine::Ref<EntitiesContainer> _entitiesContainer;
    Engine::Ref<SystemsContainer> _systemsContainer;
    std::unordered_map<const Entity*, std::unique_ptr<Engine::SubscriptionBag>> _entitiesDisposables;
    Engine::ObservableValue<bool> _initialized{false};
    std::vector<std::string> _tags;
    // Ends a pending initialization when the system is disabled.
    Engine::SubscriptionBag _initialization;
    // Bumped on every enable and disable; a running initialization that sees another value
    // was overtaken and stops.
    std::uint64_t _generation = 0;
};

// Free-function form of OnEntitySystem::AddToEntityDisposable that refuses missing arguments.
struct SystemsEntityDisposableExtension {
    static Engine::Subscription AddToEntityDisposable(Engine::Subscription disposable, OnEntitySystem* system,
                                                      const Entity* entity);
};

} // namespace RxECS
