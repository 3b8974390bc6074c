#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reactive/Stream.h"

#include <gtest/gtest.h>

#include <string>

namespace PhysicsTesting {

using namespace Engine;

// A runtime driven at 60 frames a second with the default 0.02 s fixed step.
class PhysicsTest : public ::testing::Test {
protected:
    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60.0};

    // A static 20 × 1 × 20 slab whose top face is at y = `top`.
    GameObject* Floor(float top = 0.0f, int layer = 0) {
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(layer);
        floor->GetTransform().SetPosition({0.0f, top - 0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        return floor;
    }

    // A dynamic box of edge `size` at `position`.
    Rigidbody* Box(const glm::vec3& position, float size = 1.0f, const std::string& name = "Box") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(glm::vec3(size));
        return go->AddComponent<Rigidbody>();
    }

    Rigidbody* Ball(const glm::vec3& position, float radius = 0.5f, const std::string& name = "Ball") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }

    long Steps() { return PhysicsWorld::Current().StepCount(); }

    // Runs frames until `count` more fixed steps have been taken.
    void RunSteps(long count) {
        const long target = Steps() + count;
        while (Steps() < target)
            driver.Frame();
    }
};

inline float Y(const Rigidbody* body) {
    return body->GetTransform().Position().y;
}

} // namespace PhysicsTesting
