/*
 * Switches a tab between its two looks and its enabled state. SetSelected swaps the views, and
 * SetTabEnabled goes through it when disabling, so a disabled tab does not stay selected. Enabling
 * a tab again does not reselect it.
 */
#include "gui/DialogTab.h"

#include "engine/data/TypeRegistry.h"
#include "ui_effects/GuiEffect.h"

namespace Vellum::Gui::Controllers::Elements {

using Vellum::Utils::GuiEffect::GuiEffect;

void DialogTab::Describe(Engine::TypeBuilder<DialogTab>& t) {
    t.Field("_id", &DialogTab::_id)
        .Field("_button", &DialogTab::_button)
        .Field("_selectedView", &DialogTab::_selectedView)
        .Field("_deselectedView", &DialogTab::_deselectedView);
}

void DialogTab::SetSelected(bool selected) {
    _selected = selected;
    if (Engine::GameObject* view = _selectedView.Get()) view->SetActive(selected);
    if (Engine::GameObject* view = _deselectedView.Get()) view->SetActive(!selected);
}

void DialogTab::SetTabEnabled(bool enabled) {
    _enabled = enabled;
    if (enabled) {
        if (Engine::GameObject* view = _deselectedView.Get()) GuiEffect::Reset(view, this);
    } else {
        // Deselecting comes first because it brings up the deselected view, the one that is then
        // desaturated.
        SetSelected(false);
        if (Engine::GameObject* view = _deselectedView.Get()) GuiEffect::Desaturate(view, this, true);
    }
    if (Engine::Button* button = _button.Get()) button->SetInteractable(enabled);
}

} // namespace Vellum::Gui::Controllers::Elements
