#pragma once

#include "ecs/RxECS.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace EcsTest {

using Texts = std::vector<std::string>;

// Collects what the engine log receives, keeping the test output quiet.
class LogCapture {
public:
    LogCapture() : _wasEnabled(Engine::Debug::OutputEnabled()) {
        Engine::Debug::SetOutputEnabled(false);
        _subscription = Engine::Debug::MessageReceived().Subscribe(
            [this](const Engine::LogMessage& message) { _messages.push_back(message); });
    }
    ~LogCapture() { Engine::Debug::SetOutputEnabled(_wasEnabled); }

    Texts Of(Engine::LogType type) const {
        Texts out;
        for (const auto& m : _messages)
            if (m.Type == type) out.push_back(m.Text);
        return out;
    }
    Texts Errors() const { return Of(Engine::LogType::Error); }
    Texts Warnings() const { return Of(Engine::LogType::Warning); }
    Texts Exceptions() const { return Of(Engine::LogType::Exception); }
    void Clear() { _messages.clear(); }

private:
    bool _wasEnabled;
    std::vector<Engine::LogMessage> _messages;
    Engine::Subscription _subscription;
};

// One engine per test, driven at 60 frames per second.
class EcsFixture : public ::testing::Test {
protected:
    LogCapture log; // outlives the runtime, whose tear-down may still log
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60.0};

    // Where in the frame we are: "early" from the input hook on, "late" from the animation
    // hook (just before LateUpdate) on, "render" after it.
    std::string phase = "outside";
    Engine::Subscription phaseHooks[3] = {
        rt.AddFrameHook(Engine::FrameHook::Input, [this] { phase = "early"; }),
        rt.AddFrameHook(Engine::FrameHook::Animation, [this] { phase = "late"; }),
        rt.AddFrameHook(Engine::FrameHook::Render, [this] { phase = "render"; }),
    };

    static RxECS::EntitiesContainer& Entities() { return *RxECS::EntitiesContainer::Instance(); }
    static RxECS::SystemsContainer& Systems() { return *RxECS::SystemsContainer::Instance(); }
};

struct A : RxECS::EntityComponent<A> {};
struct B : RxECS::EntityComponent<B> {};
struct C : RxECS::EntityComponent<C> {};

// Destroys its target (end of frame) in its first Update.
struct Destroyer : Engine::Component {
    Engine::Ref<Engine::Object> target;
    void Update() override {
        if (target) Engine::GameObject::Destroy(target.Get());
        target = nullptr;
    }
};

// Names of entities' scene objects, in order.
inline Texts Names(const std::vector<RxECS::Entity*>& entities) {
    Texts out;
    for (auto* e : entities)
        out.push_back(e->Name());
    return out;
}

template <class T>
std::type_index Type() {
    return typeid(T);
}

inline std::set<std::type_index> Set(std::initializer_list<std::type_index> types) {
    return std::set<std::type_index>(types);
}

// An entity scene object with the given components, all enabled.
template <class... Ts>
RxECS::Entity* MakeEntity(const std::string& name, Engine::GameObject* parent = nullptr) {
    auto* go = Engine::GameObject::Create(name, parent);
    (go->AddComponent<Ts>(), ...);
    return go->AddComponent<RxECS::Entity>();
}

} // namespace EcsTest
