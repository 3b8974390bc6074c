#pragma once

#include "ecs/OnEntitySystem.h"
#include "ecs/Singleton.h"
#include "engine/core/Awaitable.h"

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace RxECS {

// The catalog of live systems, one per class. Systems add themselves when created and leave
// when destroyed. Groups of them are switched by tag, and callers can await their
// initialization.
class SystemsContainer final : public Utilities::Singleton<SystemsContainer> {
public:
    // std::invalid_argument for a null system; a second system of a cataloged class is
    // refused with an error in the log.
    void AddSystemToCatalog(OnEntitySystem* system, std::type_index systemType);
    void RemoveSystemFromCatalog(std::type_index systemType);
    bool CheckIfSystemCataloged(std::type_index systemType) const { return GetSystem(systemType) != nullptr; }
    template <class T>
    bool CheckIfSystemCataloged() const {
        return CheckIfSystemCataloged(typeid(T));
    }

    // The cataloged system of that class, or nullptr.
    OnEntitySystem* GetSystem(std::type_index systemType) const;
    template <class T>
    T* GetSystem() const {
        return dynamic_cast<T*>(GetSystem(typeid(T)));
    }

    // The cataloged systems, in the order they were cataloged.
    std::vector<OnEntitySystem*> CatalogedSystems() const;
    std::vector<OnEntitySystem*> SystemsWithTag(const std::string& tag) const;

    void EnableSystemsWithTag(const std::string& tag);
    void DisableSystemsWithTag(const std::string& tag);
    void EnableAllRegisteredSystems();
    void DisableAllRegisteredSystems();

    // Finishes once the system of class T is initialized. A class that is not cataloged gets
    // one pass of the main loop to appear; if it is still missing, an error is logged and the
    // wait ends.
    template <class T>
    Engine::Awaitable<> SystemInitializationAwaiter() {
        return SystemInitializationAwaiter(typeid(T));
    }
    Engine::Awaitable<> SystemInitializationAwaiter(std::type_index systemType);
    // Finishes once every cataloged system with the tag is initialized, awaiting them in
    // catalog order (after one pass of the main loop when none has the tag yet).
    Engine::Awaitable<> SystemsWithTagInitializationAwaiter(std::string tag);
    Engine::Awaitable<> AllSystemsInitializationAwaiter();

private:
    static void Switch(const std::vector<OnEntitySystem*>& systems, bool enabled);

    std::vector<std::pair<std::type_index, Engine::Ref<OnEntitySystem>>> _systemsCatalog;
};

} // namespace RxECS
