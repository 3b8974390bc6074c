/*
 * Moves a fighter's chair between two objects, one on the back and one in the hand, by switching
 * them on and off. OnEnable restores the starting state, and the animation events then take the
 * chair in hand, hide it or let it fall.
 */
#include "game/fight/MigiChairController.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Vellum::HyperCasualTemplate::Infos {

void MigiChairController::OnEnable() {
    if (auto* back = chairBack.Get()) back->SetActive(true);
    auto* hand = chairHand.Get();
    if (!hand) return;
    if (auto* collider = hand->GetComponent<Engine::Collider>()) collider->SetEnabled(true);
    hand->SetActive(false);
    // Undoes an earlier HideColliderChairHand, so the chair follows the hand again instead of
    // falling.
    if (auto* body = hand->GetComponent<Engine::Rigidbody>()) body->SetKinematic(true);
}

void MigiChairController::ChairOnHand() {
    // The two objects stand for one chair, so the back one goes as the hand one appears.
    if (auto* back = chairBack.Get()) back->SetActive(false);
    if (auto* hand = chairHand.Get()) hand->SetActive(true);
}

void MigiChairController::ChairHide() {
    if (auto* hand = chairHand.Get()) hand->SetActive(false);
}

void MigiChairController::HideColliderChairHand() {
    // The chair falls under physics; its collider stays as it is.
    if (auto* hand = chairHand.Get())
        if (auto* body = hand->GetComponent<Engine::Rigidbody>()) body->SetKinematic(false);
}

void MigiChairController::Describe(Engine::TypeBuilder<MigiChairController>& t) {
    t.Field("chairHand", &MigiChairController::chairHand).Field("chairBack", &MigiChairController::chairBack);
}

} // namespace Vellum::HyperCasualTemplate::Infos
