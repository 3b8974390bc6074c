#pragma once

#include "ecs/SystemsContainer.h"
#include "engine/core/Awaitable.h"

#include <string>

namespace RxECS {

// Static access to the systems container. Once it is gone (the game is quitting) the
// switches do nothing and the waits finish at once.
struct ESystems {
    static void EnableSystemsWithTag(const std::string& tag);
    static void DisableSystemsWithTag(const std::string& tag);
    static void EnableAllRegisteredSystems();
    static void DisableAllRegisteredSystems();

    template <class T>
    static Engine::Awaitable<> SystemInitialization() {
        auto* container = SystemsContainer::Instance();
        if (!container) co_return;
        auto initialized = container->SystemInitializationAwaiter<T>(); // named: see SystemsContainer.cpp
        co_await initialized;
    }
    static Engine::Awaitable<> SystemsWithTagInitialization(std::string tag);
    static Engine::Awaitable<> AllSystemsInitialization();
};

} // namespace RxECS
