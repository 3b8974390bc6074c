/*
 * Drives a system from the announcements of EntitiesContainer. Awake gathers the filter lists and
 * catalogs the system; OnEnable starts the Initialize coroutine, which awaits OnSystemEnable,
 * subscribes to the container and takes the suited entities already there. After that an
 * announcement ends in TakeEntity, ReleaseEntity or no change. An entry in _entitiesDisposables is
 * what marks an entity as taken. Reports can call back into the system or switch it off, so
 * TakeEntity and Initialize check _generation again afterwards.
 */
#include "ecs/OnEntitySystem.h"

#include "ecs/Entity.h"
#include "ecs/IEnumerableExtension.h"
#include "ecs/SystemsContainer.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <stdexcept>

namespace RxECS {

namespace {
constexpr Engine::Callback kProhibited[] = {
    Engine::CbAwake,     Engine::CbStart,  Engine::CbOnEnable,   Engine::CbOnDisable,
    Engine::CbOnDestroy, Engine::CbUpdate, Engine::CbLateUpdate, Engine::CbFixedUpdate,
};

template <class T>
void AddOnce(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

std::string ClassName(std::type_index type) {
    return Engine::Detail::DemangledName(type.name());
}
} // namespace

void OnEntitySystem::OnAttached(const Engine::ComponentTypeInfo& info) {
    for (Engine::Callback callback : kProhibited)
        if (info.DeclaredOwn & callback)
            Engine::Debug::LogError("[EntitySystem]: Prohibited method declared! System = " + info.Name +
                                    "; methodName = " + Engine::CallbackName(callback));
}

bool OnEntitySystem::IsEntitySuited(const Entity& entity) const {
    const auto& enabled = entity.EnabledComponents();
    // With A and B required and C excluded, an entity with A, B, D enabled suits, while one with A
    // alone or with A, B, C does not. With both lists empty every entity suits.
    return Extensions::IEnumerableExtension::ContainsAllItems(enabled, _requiredComponents) &&
           !Extensions::IEnumerableExtension::ContainsAnyItems(enabled, _excludedComponents);
}

void OnEntitySystem::AddToEntityDisposable(const Entity& entity, Engine::Subscription disposable) {
    auto it = _entitiesDisposables.find(&entity);
    if (it == _entitiesDisposables.end()) {
        disposable.Dispose();
        return;
    }
    it->second->Add(std::move(disposable));
}

// ---- engine steps ---------------------------------------------------------------------------

void OnEntitySystem::Awake() {
    _initialized.SetValue(false);
    for (const Annotation& annotation : Annotations()) {
        switch (annotation.AnnotationKind) {
        case Annotation::Kind::RequiredComponents:
            for (auto type : annotation.Types)
                AddOnce(_requiredComponents, type);
            break;
        case Annotation::Kind::ExcludedComponents:
            for (auto type : annotation.Types)
                AddOnce(_excludedComponents, type);
            break;
        case Annotation::Kind::Tags:
            for (const auto& tag : annotation.Tags)
                AddOnce(_tags, tag);
            break;
        case Annotation::Kind::RequiredSystems:
            for (auto type : annotation.Types)
                AddOnce(_requiredSystems, type);
            break;
        case Annotation::Kind::ExecutionOrder:
            break;
        }
    }
    // Goes through AddOnce as well, so a class named here and in an annotation appears once.
    // OnComponentSystem brings in its T this way.
    for (auto type : AdditionalRequiredComponents())
        AddOnce(_requiredComponents, type);
    for (auto type : AdditionalExcludedComponents())
        AddOnce(_excludedComponents, type);

    _entitiesContainer = EntitiesContainer::Instance();
    _systemsContainer = SystemsContainer::Instance();
    if (auto* systems = _systemsContainer.Get()) systems->AddSystemToCatalog(this, typeid(*this));
}

void OnEntitySystem::Start() {
    auto* systems = _systemsContainer.Get();
    if (!systems) return;
    for (auto type : _requiredSystems)
        if (!systems->CheckIfSystemCataloged(type))
            Engine::Debug::LogError("[EntitySystem]: Messing required system! EntitySystem = " +
                                    TypeInfo().Name + "; requiredSystem = " + ClassName(type));
}

void OnEntitySystem::OnEnable() {
    BeforeStateReset();
    _affectedEntities.clear();
    // If this enable gets 1, the disable 2 and the next enable 3, a coroutine still holding 1
    // fails StillCurrent and stops before it takes entities or sets _initialized.
    const std::uint64_t generation = ++_generation;
    _initialization.Clear();
    Initialize(generation).AddTo(_initialization);
}

// Entities held at this point get no OnEntityUnregistered call: their bags are disposed and the
// lists emptied before OnSystemDisable runs.
void OnEntitySystem::OnDisable() {
    BeforeStateReset();
    ++_generation;
    _initialization.Clear();
    _lifetimeDisposables.Clear();
    // Moved to a local first: a disposal that calls back into the system finds no entity taken and
    // cannot alter the map being walked. A moved-from map has unspecified contents, hence the
    // clear().
    auto bags = std::move(_entitiesDisposables);
    _entitiesDisposables.clear();
    for (auto& [entity, bag] : bags)
        bag->Dispose();
    _affectedEntities.clear();
    // A switched-off system is not ready: awaiting it waits for its next initialization.
    _initialized.SetValue(false);
    OnSystemDisable();
}

void OnEntitySystem::OnDestroy() {
    auto* systems = _systemsContainer.Get();
    if (!systems) return;
    // Only the cataloged instance takes its class out; a refused duplicate leaves it alone.
    const std::type_index type = typeid(*this);
    if (systems->GetSystem(type) == this) systems->RemoveSystemFromCatalog(type);
}

// Stays silent while OnSystemEnable is still awaited and after a disable.
void OnEntitySystem::Update() {
    if (_initialized.Value()) OnSystemUpdate();
}

void OnEntitySystem::FixedUpdate() {
    if (_initialized.Value()) OnSystemFixedUpdate();
}

void OnEntitySystem::LateUpdate() {
    if (_initialized.Value()) OnSystemLateUpdate();
}

// ---- initialization and entity bookkeeping --------------------------------------------------

Engine::Awaitable<> OnEntitySystem::Initialize(std::uint64_t generation) {
    _initialized.SetValue(false);
    if (Engine::Awaitable<> own = OnSystemEnable(); own.IsValid()) co_await own;
    // The system may have been disabled, or disabled and enabled again, during the await.
    if (!StillCurrent(generation)) co_return;

    if (auto* container = _entitiesContainer.Get()) {
        // Listen before the first entities are reported, so an entity that comes or goes from
        // inside those reports is not missed.
        _lifetimeDisposables.Add(
            container->EntityRegistered().Subscribe([this](Entity* entity) { OnRegistered(*entity); }));
        _lifetimeDisposables.Add(
            container->EntityUnregistered().Subscribe([this](Entity* entity) { OnUnregistered(*entity); }));
        _lifetimeDisposables.Add(container->EntityRegistrationUpdated().Subscribe(
            [this](Entity* entity) { OnRegistrationUpdated(*entity); }));

        // A copy, because reports may register or unregister entities and so change the
        // container's vector during the loop.
        const std::vector<Entity*> registered = container->RegisteredEntities();
        for (Entity* entity : registered) {
            if (!StillCurrent(generation)) co_return;
            auto* live = _entitiesContainer.Get();
            // An earlier report may have removed this entity, so the pointer is only compared
            // until the container confirms it.
            if (!live || !live->IsRegistered(entity)) continue;
            if (IsEntitySuited(*entity) && !IsEntityTaken(*entity)) TakeEntity(*entity);
        }
    }
    if (!StillCurrent(generation)) co_return;
    // Set last, so the update hooks start only after the first entities have been reported.
    _initialized.SetValue(true);
}

void OnEntitySystem::TakeEntity(Entity& entity) {
    // Detects a disable followed by an enable inside the report: the new run may then have taken
    // the entity itself, and adding it here could list it twice.
    const std::uint64_t generation = _generation;
    // The bag exists before the report, so the report can tie subscriptions to the entity.
    _entitiesDisposables[&entity] = std::make_unique<Engine::SubscriptionBag>();
    OnEntityRegistered(entity);
    // The report may have released the entity or switched the system off.
    if (!StillCurrent(generation) || !IsEntityTaken(entity)) return;
    _affectedEntities.push_back(&entity);
    AfterEntityTaken(entity);
}

// The entity leaves the list and the map before any outside code runs, so a nested release returns
// at once and IsEntityTaken is already false in the reports. The bag is moved out because erasing
// the entry would destroy it; its subscriptions end before OnEntityUnregistered.
void OnEntitySystem::ReleaseEntity(Entity& entity) {
    auto it = _entitiesDisposables.find(&entity);
    if (it == _entitiesDisposables.end()) return;
    std::erase(_affectedEntities, &entity);
    auto bag = std::move(it->second);
    _entitiesDisposables.erase(it);
    bag->Dispose();
    OnEntityUnregistered(entity);
    AfterEntityReleased(entity);
}

void OnEntitySystem::OnRegistered(Entity& entity) {
    if (IsEntitySuited(entity) && !IsEntityTaken(entity)) TakeEntity(entity);
}

void OnEntitySystem::OnUnregistered(Entity& entity) {
    // Whatever its components say now: a system never keeps an entity that left the container.
    if (IsEntityTaken(entity)) ReleaseEntity(entity);
}

// Acts only on a change of membership: with A required, an update from A to A, B leaves a taken
// entity as it is, while losing A releases it.
void OnEntitySystem::OnRegistrationUpdated(Entity& entity) {
    const bool suited = IsEntitySuited(entity);
    const bool taken = IsEntityTaken(entity);
    if (suited && !taken)
        TakeEntity(entity);
    else if (!suited && taken)
        ReleaseEntity(entity);
}

// ---- extension --------------------------------------------------------------------------------

Engine::Subscription SystemsEntityDisposableExtension::AddToEntityDisposable(Engine::Subscription disposable,
                                                                             OnEntitySystem* system,
                                                                             const Entity* entity) {
    if (!disposable) throw std::invalid_argument("disposable");
    if (!system) throw std::invalid_argument("system");
    if (!entity) throw std::invalid_argument("entity");
    // The system gets a copy, so the caller can keep the handle; the copy is disposed at once when
    // the entity is not taken.
    system->AddToEntityDisposable(*entity, disposable);
    return disposable;
}

} // namespace RxECS
