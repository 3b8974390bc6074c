#pragma once

#include "ecs/Singleton.h"
#include "engine/reactive/Signal.h"

#include <typeindex>
#include <vector>

namespace RxECS {

class Entity;

// The live entities of the process. Entities register while they are enabled; systems
// follow the three announcements to keep their entity sets current.
class EntitiesContainer final : public Utilities::Singleton<EntitiesContainer> {
public:
    // Each refuses a null entity with std::invalid_argument.
    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity);
    // Announces that a registered entity's set of enabled components was refreshed.
    void UpdateEntityRegistration(Entity* entity);

    bool IsRegistered(const Entity* entity) const;
    // In registration order.
    const std::vector<Entity*>& RegisteredEntities() const { return _registeredEntities; }
    // The registered entities whose enabled components include `componentType`.
    std::vector<Entity*> GetAllEntitiesWithComponent(std::type_index componentType) const;

    Engine::Signal<Entity*>& EntityRegistered() { return _entityRegistered; }
    Engine::Signal<Entity*>& EntityRegistrationUpdated() { return _entityRegistrationUpdated; }
    Engine::Signal<Entity*>& EntityUnregistered() { return _entityUnregistered; }

private:
    std::vector<Entity*> _registeredEntities;
    Engine::Signal<Entity*> _entityRegistered;
    Engine::Signal<Entity*> _entityRegistrationUpdated;
    Engine::Signal<Entity*> _entityUnregistered;
};

} // namespace RxECS
