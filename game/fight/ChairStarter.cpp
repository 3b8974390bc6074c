/*
 * Remembers the chair's local rotation on creation and, at each enable, stills its body and puts
 * the chair back at its authored position and remembered rotation.
 */
#include "game/fight/ChairStarter.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace Vellum::HyperCasualTemplate::Infos {

void ChairStarter::Awake() {
    BaseRot = GetTransform().LocalEulerAngles();
}

void ChairStarter::OnEnable() {
    if (auto* body = GetGameObject().GetComponent<Engine::Rigidbody>()) {
        // Nothing in this class makes the body dynamic again, so the chair stays kinematic until
        // other code changes that.
        body->SetKinematic(true);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->Sleep();
    }
    GetTransform().SetLocalPosition(BasePos);
    GetTransform().SetLocalEulerAngles(BaseRot);
}

void ChairStarter::Describe(Engine::TypeBuilder<ChairStarter>& t) {
    t.Field("BasePos", &ChairStarter::BasePos);
}

} // namespace Vellum::HyperCasualTemplate::Infos
