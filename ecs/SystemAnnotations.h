#pragma once

#include "ecs/EntityComponent.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace RxECS {

template <class T>
class EntityComponent;
class OnEntitySystem;

// What a system class says about itself. A system lists its annotations by overriding
// OnEntitySystem::Annotations():
//
//     RxECS::SystemAnnotations Annotations() const override {
//         return {RxECS::OnEntitiesWithComponents<Position, Velocity>{},
//                 RxECS::OnEntitiesWithoutComponents<Frozen>{},
//                 RxECS::SystemTags{"movement"},
//                 RxECS::RequireAnotherSystems<InputSystem>{},
//                 RxECS::SystemExecutionOrder{10}};
//     }
//
// An annotation kind may appear more than once; each class or tag counts once.
struct Annotation {
    enum class Kind { RequiredComponents, ExcludedComponents, Tags, RequiredSystems, ExecutionOrder };

    Kind AnnotationKind;
    std::vector<std::type_index> Types;
    std::vector<std::string> Tags;
    int Order = 0;
};

using SystemAnnotations = std::vector<Annotation>;

// Entity component classes an entity must have enabled to be taken by the system.
template <class... TComponents>
struct OnEntitiesWithComponents {
    static_assert((std::is_base_of_v<EntityComponent<void>, TComponents> && ...),
                  "OnEntitiesWithComponents takes entity component classes");
    operator Annotation() const {
        return {Annotation::Kind::RequiredComponents, {typeid(TComponents)...}, {}, 0};
    }
};

// Entity component classes an entity must not have enabled to be taken by the system.
template <class... TComponents>
struct OnEntitiesWithoutComponents {
    static_assert((std::is_base_of_v<EntityComponent<void>, TComponents> && ...),
                  "OnEntitiesWithoutComponents takes entity component classes");
    operator Annotation() const {
        return {Annotation::Kind::ExcludedComponents, {typeid(TComponents)...}, {}, 0};
    }
};

// Tags by which groups of systems are switched and awaited.
struct SystemTags {
    SystemTags(std::initializer_list<std::string> tags) : Tags(tags) {}
    std::vector<std::string> Tags;
    operator Annotation() const { return {Annotation::Kind::Tags, {}, Tags, 0}; }
};

// Systems that must already be cataloged when this one first starts.
template <class... TSystems>
struct RequireAnotherSystems {
    static_assert((std::is_base_of_v<OnEntitySystem, TSystems> && ...),
                  "RequireAnotherSystems takes system classes");
    operator Annotation() const { return {Annotation::Kind::RequiredSystems, {typeid(TSystems)...}, {}, 0}; }
};

// An ordering hint: the order clamped to -50 … 50, offset by 200. Nothing reads it at run time.
class SystemExecutionOrder {
public:
    constexpr explicit SystemExecutionOrder(int order) : _executionOrder(std::clamp(order, -50, 50) + 200) {}
    constexpr int ExecutionOrder() const { return _executionOrder; }
    operator Annotation() const { return {Annotation::Kind::ExecutionOrder, {}, {}, _executionOrder}; }

private:
    int _executionOrder;
};

} // namespace RxECS
