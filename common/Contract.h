#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/reactive/Disposable.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quillon::Common {

template <class T = void>
class Contract;

// Base of every contract: a plain object of observable values (what its owner publishes) and
// signals (commands to its owner), found by class in a container.
template <>
class Contract<void> : public Engine::IDisposable {
public:
    ~Contract() override = default;

    // The object the contract belongs to (for managers: the manager's scene object), by
    // identity; nullptr for a contract made without the factory.
    const void* Target() const { return _target; }
    // The target as a scene object, when it is one (and still exists).
    Engine::GameObject* TargetObject() const { return _targetObject.Get(); }
    const std::string& Identifier() const { return _identifier; }

    virtual void Initialize() {}
    void Dispose() override {}

    // Field annotations. They document what a field is for and have no effect at run time;
    // write them with the CONTRACT_INPUT / CONTRACT_OUTPUT / CONTRACT_INTERNAL macros in front
    // of the field.
    struct DescriptionAttribute {
        constexpr DescriptionAttribute() = default;
        constexpr explicit DescriptionAttribute(const char* description) : Description(description) {}
        const char* Description = nullptr;
    };
    // A command other parts send to the owner.
    struct InputAttribute : DescriptionAttribute {
        using DescriptionAttribute::DescriptionAttribute;
    };
    // State or events the owner publishes.
    struct OutputAttribute : DescriptionAttribute {
        using DescriptionAttribute::DescriptionAttribute;
    };
    // For the owner's own use.
    struct InternalAttribute : DescriptionAttribute {
        using DescriptionAttribute::DescriptionAttribute;
    };

protected:
    Contract() = default;
    template <class>
    friend class Contract;

    const void* _target = nullptr;
    Engine::Ref<Engine::GameObject> _targetObject;
    // The scene object's instance id (never reused in a process); 0 for other targets.
    std::uint64_t _targetId = 0;
    std::string _identifier;
};

#define QB_CONTRACT_ANNOTATION(KIND, ...)                                                                    \
    static_assert((::Quillon::Common::Contract<>::KIND{__VA_ARGS__}, true), "contract annotation");
#define CONTRACT_INPUT(...) QB_CONTRACT_ANNOTATION(InputAttribute __VA_OPT__(, ) __VA_ARGS__)
#define CONTRACT_OUTPUT(...) QB_CONTRACT_ANNOTATION(OutputAttribute __VA_OPT__(, ) __VA_ARGS__)
#define CONTRACT_INTERNAL(...) QB_CONTRACT_ANNOTATION(InternalAttribute __VA_OPT__(, ) __VA_ARGS__)

// A concrete contract class T derives from Contract<T>. The factory keeps one contract per
// (target, identifier) in Contracts(), in creation order. A scene object is matched by its
// instance id, never by address (a later object may take a destroyed one's memory), and the
// contracts of destroyed scene objects are dropped. The list belongs to the run of the engine.
template <class T>
class Contract : public Contract<void> {
    struct ContractList {
        std::vector<std::shared_ptr<T>> contracts;
    };

public:
    static std::vector<std::shared_ptr<T>>& Contracts() { return Engine::RunState<ContractList>().contracts; }

    // Removes this contract from Contracts(), then runs the base Dispose.
    void Dispose() override {
        auto& list = Contracts();
        std::erase_if(list, [this](const std::shared_ptr<T>& c) { return c.get() == this; });
        Contract<void>::Dispose();
    }

    // Find-or-create the contract of this class for an object.
    static std::shared_ptr<T> Get(const Engine::Component* component, std::string_view identifier) {
        if (!component) throw std::invalid_argument("component");
        return GetFor(&component->GetGameObject(), &component->GetGameObject(), identifier);
    }
    static std::shared_ptr<T> Get(const Engine::GameObject* gameObject, std::string_view identifier) {
        if (!gameObject) throw std::invalid_argument("gameObject");
        return GetFor(gameObject, gameObject, identifier);
    }
    static std::shared_ptr<T> Get(const void* obj, std::string_view identifier) {
        if (!obj) throw std::invalid_argument("obj");
        return GetFor(obj, nullptr, identifier);
    }

    // Find only; nullptr when there is none.
    static std::shared_ptr<T> TryGet(const Engine::Component* component, std::string_view identifier) {
        if (!component) throw std::invalid_argument("component");
        return FindObject(&component->GetGameObject(), identifier);
    }
    static std::shared_ptr<T> TryGet(const Engine::GameObject* gameObject, std::string_view identifier) {
        if (!gameObject) throw std::invalid_argument("gameObject");
        return FindObject(gameObject, identifier);
    }
    static std::shared_ptr<T> TryGet(const void* obj, std::string_view identifier) {
        if (!obj) throw std::invalid_argument("obj");
        return Find(obj, identifier);
    }

    // The contract of another class on the same target.
    template <class T1>
    std::shared_ptr<T1> GetSub(std::string_view identifier) const {
        if (auto* go = TargetObject())
            return Contract<T1>::Get(static_cast<const Engine::GameObject*>(go), identifier);
        return Contract<T1>::Get(Target(), identifier);
    }

protected:
    Contract() = default;

private:
    static std::shared_ptr<T> Find(const void* obj, std::string_view identifier) {
        auto& list = Contracts();
        std::erase_if(list, [](const std::shared_ptr<T>& c) { return c->_targetId && !c->_targetObject; });
        // A scene object passed as a plain object is still that scene object.
        const Engine::GameObject* go = nullptr;
        for (auto& c : list)
            if (c->_targetId && c->_target == obj) go = c->_targetObject.Get();
        const std::uint64_t id = go ? go->InstanceId() : 0;
        for (auto& c : list)
            if (c->_targetId == id && (id || c->_target == obj) && c->_identifier == identifier) return c;
        return nullptr;
    }
    static std::shared_ptr<T> FindObject(const Engine::GameObject* go, std::string_view identifier) {
        auto& list = Contracts();
        std::erase_if(list, [](const std::shared_ptr<T>& c) { return c->_targetId && !c->_targetObject; });
        for (auto& c : list)
            if (c->_targetId == go->InstanceId() && c->_identifier == identifier) return c;
        return nullptr;
    }
    static std::shared_ptr<T> GetFor(const void* obj, const Engine::GameObject* go,
                                     std::string_view identifier) {
        if (auto found = go ? FindObject(go, identifier) : Find(obj, identifier)) return found;
        auto created = std::make_shared<T>();
        created->_target = obj;
        created->_targetObject = const_cast<Engine::GameObject*>(go);
        created->_targetId = go ? go->InstanceId() : 0;
        created->_identifier = std::string(identifier);
        created->Initialize();
        Contracts().push_back(created);
        return created;
    }
};

} // namespace Quillon::Common
