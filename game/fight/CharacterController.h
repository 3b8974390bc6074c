#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// Holds a fighter's state machine; the reference is taken from the object it points at when
// the component is created.
class CharacterController : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> anim;

    void Awake() override;

    static void Describe(Engine::TypeBuilder<CharacterController>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
