#pragma once

#include "ecs/Entity.h"
#include "ecs/OnEntitySystem.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace RxECS {

// A system over the entities with an enabled T, reporting the T components themselves:
// OnComponentRegistered when an entity enters (after OnEntityRegistered), and
// OnComponentUnregistered when it leaves (after OnEntityUnregistered).
template <class T>
class OnComponentSystem : public OnEntitySystem {
    static_assert(std::is_base_of_v<EntityComponent<>, T>,
                  "OnComponentSystem takes an entity component class");

public:
    // In the order they were taken.
    const std::vector<T*>& AffectedComponents() const { return _affectedComponents; }

    virtual void OnComponentRegistered(T& /*component*/) {}
    virtual void OnComponentUnregistered(T& /*component*/) {}

    std::vector<std::type_index> AdditionalRequiredComponents() const override { return {typeid(T)}; }

protected:
    OnComponentSystem() = default;

private:
    void AfterEntityTaken(Entity& entity) override {
        T* component = entity.EComponent<T>();
        if (!component) return; // a subclass replaced the requirement on T
        _componentOf[&entity] = component;
        OnComponentRegistered(*component);
        // The report may have released the entity again.
        if (!IsEntityTaken(entity)) return;
        _affectedComponents.push_back(component);
    }

    void AfterEntityReleased(Entity& entity) override {
        auto it = _componentOf.find(&entity);
        if (it == _componentOf.end()) return;
        T* component = it->second;
        _componentOf.erase(it);
        std::erase(_affectedComponents, component);
        OnComponentUnregistered(*component);
    }

    void BeforeStateReset() override {
        _affectedComponents.clear();
        _componentOf.clear();
    }

    std::vector<T*> _affectedComponents;
    std::unordered_map<const Entity*, T*> _componentOf;
};

} // namespace RxECS
