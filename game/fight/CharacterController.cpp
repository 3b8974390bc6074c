/*
 * Swaps the authored animator reference for the animator looked up on the same object, once, at
 * creation; an empty reference stays empty.
 */
#include "game/fight/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Infos {

void CharacterController::Awake() {
    if (auto* current = anim.Get()) anim = current->GetGameObject().GetComponent<Engine::Animator>();
}

void CharacterController::Describe(Engine::TypeBuilder<CharacterController>& t) {
    t.Field("anim", &CharacterController::anim);
}

} // namespace Vellum::HyperCasualTemplate::Infos
