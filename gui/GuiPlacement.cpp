/*
 * Resets the root's local position and scale first, so the early exit for AuthoredPlacement skips
 * only the stretch, not the reset.
 */
#include "gui/GuiPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vellum::Gui {

void PlaceGuiRoot(Engine::GameObject& object) {
    auto& rect = Engine::RectTransformOf(object);
    rect.SetLocalPosition(glm::vec3(0.0f));
    rect.SetLocalScale(glm::vec3(1.0f));
    if (object.GetComponent<AuthoredPlacement>()) return;
    rect.Stretch();
}

} // namespace Vellum::Gui
