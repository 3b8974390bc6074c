/*
 * Keeps a list of systems keyed by class, and lets callers look them up, switch them in groups and
 * wait for them to initialize. Entries hold weak references, so the entry of a destroyed system
 * stays in the list but reads as absent until its class is added again or removed. Lookups and
 * group queries pass over such entries, and switching and waiting build on those queries. The
 * waits are coroutines: when nothing matches they let one pass of the main loop go by, then
 * suspend until each system found is initialized or gone.
 */
#include "ecs/SystemsContainer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

#include <algorithm>
#include <stdexcept>

namespace RxECS {

namespace {

// Waits until a system is initialized, or until it is destroyed (it then never will be).
struct InitializedWait {
    Engine::Ref<OnEntitySystem> system;

    // Register uses the system without a null check, so it relies on this having returned false
    // just before.
    bool Ready() const { return !system || system->Initialized().Value(); }
    bool Register(Engine::Detail::TaskState& state) {
        auto resume = state.Resumer();
        auto onValue = system->Initialized().SubscribeChanges([resume](bool initialized) {
            if (initialized) resume();
        });
        // The subscription above resumes on a true value alone. A system destroyed before that
        // would leave the coroutine suspended, so a check on each frame resumes it instead.
        auto onGone =
            Engine::GetFrameScheduler().EveryFrame(Engine::FramePhase::Routines, [watched = system, resume] {
                if (!watched) resume();
            });
        // Joins both subscriptions into one, so that disposing the pending wait ends both.
        state.pendingWait = Engine::Subscription::FromAction([onValue, onGone]() mutable {
            onValue.Dispose();
            onGone.Dispose();
        });
        return true;
    }
    void Result() {}
};

using Collect = std::vector<OnEntitySystem*> (*)(const SystemsContainer&, const std::string&);

// Coroutines hold the container weakly: it may go away while they wait. Waits that own
// resources are awaited as named locals: GCC 12 destroys such a temporary operand of
// co_await twice.
Engine::Awaitable<> AwaitOne(Engine::Ref<SystemsContainer> self, std::type_index type) {
    // The container is used unchecked here, so it must be alive when the body starts. After the
    // suspension it may be gone, hence the check that follows.
    if (!self->CheckIfSystemCataloged(type)) co_await Engine::Wait::NextFrame{};
    if (!self) co_return;
    OnEntitySystem* system = self->GetSystem(type);
    if (!system) {
        Engine::Debug::LogError("System " + Engine::Detail::DemangledName(type.name()) +
                                " is not cataloged.");
        co_return;
    }
    InitializedWait initialized{system};
    co_await initialized;
}

// The tag is taken by value because the coroutine can outlive the caller's string.
Engine::Awaitable<> AwaitGroup(Engine::Ref<SystemsContainer> self, std::string tag, Collect collect) {
    // An empty group alone gets the extra pass. If one of three expected systems is already
    // cataloged, the other two are left out of this wait.
    if (collect(*self, tag).empty()) co_await Engine::Wait::NextFrame{};
    if (!self) co_return;
    // A snapshot: systems cataloged while the loop waits are not awaited. If the group is still
    // empty, the wait ends without an error, unlike AwaitOne.
    std::vector<Engine::Ref<OnEntitySystem>> systems;
    for (OnEntitySystem* system : collect(*self, tag))
        systems.emplace_back(system);
    for (auto& system : systems) {
        InitializedWait initialized{system};
        co_await initialized;
    }
}

} // namespace

void SystemsContainer::AddSystemToCatalog(OnEntitySystem* system, std::type_index systemType) {
    if (!system) throw std::invalid_argument("system");
    // A live system blocks the add, even when it is the same object being added twice.
    if (CheckIfSystemCataloged(systemType)) {
        Engine::Debug::LogError("[SystemsContainer]: Couldn't add system to catalog " +
                                Engine::Detail::DemangledName(systemType.name()) + " -> " +
                                system->GetGameObject().Name() +
                                "! Another instance of this system is already added.");
        return;
    }
    // An entry whose system is gone does not count.
    std::erase_if(_systemsCatalog, [&](const auto& entry) { return entry.first == systemType; });
    // Appending puts a class that is added again at the end, which also moves it in the order of
    // switching and of group waits.
    _systemsCatalog.emplace_back(systemType, system);
}

// Matches by class, whichever system holds the entry. A class that is not in the list changes
// nothing.
void SystemsContainer::RemoveSystemFromCatalog(std::type_index systemType) {
    std::erase_if(_systemsCatalog, [&](const auto& entry) { return entry.first == systemType; });
}

OnEntitySystem* SystemsContainer::GetSystem(std::type_index systemType) const {
    for (const auto& [type, system] : _systemsCatalog)
        if (type == systemType) return system.Get();
    return nullptr;
}

// The raw pointers hold just until a system is destroyed, so code that runs other code or suspends
// between uses must copy them into Refs, as Switch and AwaitGroup do.
std::vector<OnEntitySystem*> SystemsContainer::CatalogedSystems() const {
    std::vector<OnEntitySystem*> out;
    for (const auto& entry : _systemsCatalog)
        if (OnEntitySystem* system = entry.second.Get()) out.push_back(system);
    return out;
}

std::vector<OnEntitySystem*> SystemsContainer::SystemsWithTag(const std::string& tag) const {
    std::vector<OnEntitySystem*> out;
    for (OnEntitySystem* system : CatalogedSystems()) {
        const auto& tags = system->Tags();
        if (std::find(tags.begin(), tags.end(), tag) != tags.end()) out.push_back(system);
    }
    return out;
}

void SystemsContainer::Switch(const std::vector<OnEntitySystem*>& systems, bool enabled) {
    // Switching one may create, destroy or switch others; hold them weakly.
    std::vector<Engine::Ref<OnEntitySystem>> refs(systems.begin(), systems.end());
    // Each reference is looked at right before its use: if enabling the first system destroys the
    // third, the third is skipped.
    for (auto& ref : refs)
        if (OnEntitySystem* system = ref.Get()) system->SetEnabled(enabled);
}

void SystemsContainer::EnableSystemsWithTag(const std::string& tag) {
    Switch(SystemsWithTag(tag), true);
}
void SystemsContainer::DisableSystemsWithTag(const std::string& tag) {
    Switch(SystemsWithTag(tag), false);
}
void SystemsContainer::EnableAllRegisteredSystems() {
    Switch(CatalogedSystems(), true);
}
void SystemsContainer::DisableAllRegisteredSystems() {
    Switch(CatalogedSystems(), false);
}

// Passing this to a free coroutine turns it into a weak Ref, which a member coroutine would not
// have.
Engine::Awaitable<> SystemsContainer::SystemInitializationAwaiter(std::type_index systemType) {
    return AwaitOne(this, systemType);
}

Engine::Awaitable<> SystemsContainer::SystemsWithTagInitializationAwaiter(std::string tag) {
    return AwaitGroup(this, std::move(tag),
                      [](const SystemsContainer& c, const std::string& t) { return c.SystemsWithTag(t); });
}

Engine::Awaitable<> SystemsContainer::AllSystemsInitializationAwaiter() {
    return AwaitGroup(this, std::string(),
                      [](const SystemsContainer& c, const std::string&) { return c.CatalogedSystems(); });
}

} // namespace RxECS
