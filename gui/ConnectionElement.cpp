/*
 * Shows or hides the connection line, setting the text on each call but switching the icon and the
 * object only when the line's own active state changes.
 */
#include "gui/ConnectionElement.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace Vellum::Gui {

void ConnectionElement::Show(bool show, const std::string& text) {
    if (auto* label = _label.Get()) label->SetText(text);
    auto& object = GetGameObject();
    if (object.ActiveSelf() == show) return;
    // The icon goes first, so it starts its timer while the line is still inactive.
    if (auto* icon = _connectingIcon.Get()) icon->Show(show);
    object.SetActive(show);
}

void ConnectionElement::Describe(Engine::TypeBuilder<ConnectionElement>& t) {
    t.Field("_label", &ConnectionElement::_label)
        .Field("_connectingIcon", &ConnectionElement::_connectingIcon);
}

} // namespace Vellum::Gui
