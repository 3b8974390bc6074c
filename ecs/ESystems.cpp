/*
 * Forwards each call to the SystemsContainer, looked up anew every time so that no pointer is kept
 * past its lifetime.
 */
#include "ecs/ESystems.h"

namespace RxECS {

void ESystems::EnableSystemsWithTag(const std::string& tag) {
    if (auto* container = SystemsContainer::Instance()) container->EnableSystemsWithTag(tag);
}
void ESystems::DisableSystemsWithTag(const std::string& tag) {
    if (auto* container = SystemsContainer::Instance()) container->DisableSystemsWithTag(tag);
}
void ESystems::EnableAllRegisteredSystems() {
    if (auto* container = SystemsContainer::Instance()) container->EnableAllRegisteredSystems();
}
void ESystems::DisableAllRegisteredSystems() {
    if (auto* container = SystemsContainer::Instance()) container->DisableAllRegisteredSystems();
}

// The tag is taken by value so that the coroutine owns its copy; a reference could dangle once the
// caller moves on.
Engine::Awaitable<> ESystems::SystemsWithTagInitialization(std::string tag) {
    auto* container = SystemsContainer::Instance();
    if (!container) co_return;
    auto initialized = container->SystemsWithTagInitializationAwaiter(std::move(tag));
    co_await initialized;
}

Engine::Awaitable<> ESystems::AllSystemsInitialization() {
    auto* container = SystemsContainer::Instance();
    if (!container) co_return;
    // The named local lives in the coroutine frame, so the awaited object outlasts the suspension.
    auto initialized = container->AllSystemsInitializationAwaiter();
    co_await initialized;
}

} // namespace RxECS
