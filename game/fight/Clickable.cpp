/*
 * Makes 3D objects clickable by lending the event system a physics raycaster for the main camera.
 * Clickables share a single raycaster that counts its users: enabling one adds a user, disabling
 * removes one. A click delivered by the event system then raises OnClick, unless the object is
 * reserved for developer mode.
 */
#include "game/fight/Clickable.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/DeveloperMode.h"

namespace Vellum::HyperCasualTemplate::Infos {

namespace {

// The camera's ray into the physics world, offered to the event system while any clickable
// is live.
class CameraPhysicsRaycaster : public Engine::IWorldRaycaster {
public:
    Engine::GameObject* RaycastWorld(glm::vec2 screenPoint) override {
        Engine::Camera* camera = Engine::Camera::Main();
        if (!camera) return nullptr;
        const Engine::Ray ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
        // The ray reaches as far as the camera's far clip plane, so colliders beyond it are not
        // hit. The nullptr returned on a miss means no object lies under the pointer.
        const auto hit = Engine::Physics::Raycast(ray.origin, ray.direction, camera->FarClipPlane());
        return hit ? hit->Object : nullptr;
    }
    void Retain() {
        // Registers on the step from 0 to 1 users only; with three clickables enabled the event
        // system still holds one entry.
        if (_users++ == 0) Engine::EventSystem::AddWorldRaycaster(this);
    }
    void Release() {
        // The entry goes when the last user leaves, and the first test keeps the count from
        // falling below zero.
        if (_users > 0 && --_users == 0) Engine::EventSystem::RemoveWorldRaycaster(this);
    }

private:
    int _users = 0;
};

CameraPhysicsRaycaster& Raycaster() {
    static CameraPhysicsRaycaster raycaster;
    return raycaster;
}

} // namespace

void Clickable::OnEnable() {
    Raycaster().Retain();
}

void Clickable::OnDisable() {
    Raycaster().Release();
}

void Clickable::OnPointerClick(const Engine::PointerEventData&) {
    if (devOnly && !DeveloperMode::Enabled()) return;
    OnClick.Execute();
}

void Clickable::Describe(Engine::TypeBuilder<Clickable>& t) {
    t.Field("devOnly", &Clickable::devOnly);
}

} // namespace Vellum::HyperCasualTemplate::Infos
