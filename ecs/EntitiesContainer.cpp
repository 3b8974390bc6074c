/*
 * Holds raw pointers to the registered entities and announces each change through a signal. The
 * list changes first and the signal runs second. A subscriber that calls IsRegistered or reads the
 * list therefore already sees the result.
 */
#include "ecs/EntitiesContainer.h"

#include "ecs/Entity.h"

#include <algorithm>
#include <stdexcept>

namespace RxECS {

void EntitiesContainer::RegisterEntity(Entity* entity) {
    if (!entity) throw std::invalid_argument("entity");
    // Entity::Awake and Entity::OnEnable can both register the same entity; the repeat ends here,
    // so subscribers hear of it once.
    if (IsRegistered(entity)) return;
    _registeredEntities.push_back(entity);
    _entityRegistered.Execute(entity);
}

void EntitiesContainer::UnregisterEntity(Entity* entity) {
    if (!entity) throw std::invalid_argument("entity");
    auto it = std::find(_registeredEntities.begin(), _registeredEntities.end(), entity);
    if (it == _registeredEntities.end()) return;
    _registeredEntities.erase(it);
    _entityUnregistered.Execute(entity);
}

void EntitiesContainer::UpdateEntityRegistration(Entity* entity) {
    if (!entity) throw std::invalid_argument("entity");
    // An entity that is not registered is passed over without an announcement.
    if (IsRegistered(entity)) _entityRegistrationUpdated.Execute(entity);
}

bool EntitiesContainer::IsRegistered(const Entity* entity) const {
    return std::find(_registeredEntities.begin(), _registeredEntities.end(), entity) !=
           _registeredEntities.end();
}

std::vector<Entity*> EntitiesContainer::GetAllEntitiesWithComponent(std::type_index componentType) const {
    std::vector<Entity*> out;
    for (Entity* entity : _registeredEntities)
        if (entity->EnabledComponents().contains(componentType)) out.push_back(entity);
    return out;
}

} // namespace RxECS
