#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// The chair of a chair-carrying fighter: on the back when spawned, taken into the hand and
// dropped by the attack clip's events.
class MigiChairController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> chairHand; // with a collider and a rigid body
    Engine::Ref<Engine::GameObject> chairBack;

    void OnEnable() override;

    // Animation events.
    void ChairOnHand();
    void ChairHide();
    void HideColliderChairHand();

    static void Describe(Engine::TypeBuilder<MigiChairController>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
