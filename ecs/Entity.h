#pragma once

#include "ecs/EntitiesContainer.h"
#include "ecs/EntityComponent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <set>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace RxECS {

// Makes a scene object an entity: it keeps the entity components of its object by class and
// is registered in the EntitiesContainer while enabled. Changes of its enabled components are
// collected during the frame and published once, late in the frame, through
// EntitiesContainer::EntityRegistrationUpdated.
class Entity final : public Engine::Component {
public:
    // The component stored under exactly the class T, or nullptr.
    template <class T>
    T* EComponent() const {
        auto it = _allComponents.find(typeid(T));
        return it == _allComponents.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }

    // Whether a component is stored under T, enabled or not.
    template <class T>
    bool HasComponent() const {
        return EComponent<T>() != nullptr;
    }

    // The stored T; else a T of this scene object not stored yet; else a new T added to it.
    template <class T>
    T* AddEComponent() {
        static_assert(std::is_base_of_v<EntityComponent<>, T>, "T must be an entity component");
        if (T* stored = EComponent<T>()) return stored;
        for (T* existing : GetGameObject().GetComponents<T>()) {
            if (typeid(*existing) == typeid(T)) {
                Store(*existing);
                return existing;
            }
        }
        T* added = GetGameObject().AddComponent<T>();
        if (added->IsAlive()) Store(*added);
        return added;
    }

    template <class T>
    T* EnableComponent() {
        T* component = AddEComponent<T>();
        component->Enable();
        return component;
    }

    template <class T>
    void DisableComponent() {
        if (T* component = EComponent<T>()) component->Disable();
    }

    // The classes of the components that were enabled at the last refresh.
    const std::set<std::type_index>& EnabledComponents() const { return _enabledComponents; }

    bool NeedToUpdateRegistration() const { return _needToUpdateRegistration; }
    void SetNeedToUpdateRegistration(bool value) { _needToUpdateRegistration = value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class EntityComponent<void>;

    // Keeps `component` under its own class; the first of a class wins.
    void Store(EntityComponent<>& component);
    // A stored component is going away: drop it and let systems let go of it while it exists.
    void Forget(EntityComponent<>& component);
    void RefreshRegistration();

    Engine::Ref<EntitiesContainer> _entitiesContainer;
    std::unordered_map<std::type_index, Engine::Ref<EntityComponent<>>> _allComponents;
    std::set<std::type_index> _enabledComponents;
    bool _needToUpdateRegistration = false;
};

} // namespace RxECS
