/*
 * Sends a synthetic tap to a button's centre after checking that a real tap there would reach it.
 */
#include "gui/ButtonPress.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Vellum::Gui {

namespace {
// Climbs the parents, so a hit on a button's child, such as its label, counts; no hit gives false.
bool IsSelfOrBelow(const Engine::GameObject* hit, const Engine::GameObject& button) {
    for (const Engine::GameObject* o = hit; o; o = o->Parent())
        if (o == &button) return true;
    return false;
}
} // namespace

bool PressAsTap(Engine::Selectable& button) {
    auto* events = Engine::EventSystem::Current();
    if (!events || !button.IsInteractable()) return false;
    // A finger already down owns the pointer; the key waits for nothing and is dropped.
    if (events->Pointer().IsPressed) return false;
    const auto corners = Engine::RectTransformOf(button.GetGameObject()).ScreenCorners();
    // Midpoint of two opposite corners: (100, 200) and (300, 260) give (200, 230).
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const Engine::RaycastResult hit = Engine::EventSystem::Raycast(centre);
    if (!IsSelfOrBelow(hit.Target.Get(), button.GetGameObject())) return false;
    events->InjectPointerDown(centre);
    events->InjectPointerUp(centre);
    return true;
}

} // namespace Vellum::Gui
