/*
 * Works out one of four selection states from the interactable flag, the canvas groups and the
 * pointer flags, and tints the target graphic to match. Pointer handlers and most setters store
 * their input and then call RefreshState, which compares the newly evaluated state with the cached
 * one and starts a cross-fade. Changes to the look force an instant tint, while changes of state
 * fade. Update picks up changes that arrive through no handler here, and OnDisable wipes the
 * pointer flags and the tint so that OnEnable can start afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>

namespace Engine {

void Selectable::OnAttached(const ComponentTypeInfo&) {
    GetGameObject().UseTransform<RectTransform>();
}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    RefreshState(false);
}

bool Selectable::IsInteractable() const {
    // The group chain is resolved last, so a control that is itself off never asks for it.
    return _interactable && IsActiveAndEnabled() && _groups.Resolve(GetGameObject()).interactable;
}

void Selectable::SetTransition(SelectableTransition transition) {
    _transition = transition;
    RefreshState(true, true);
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* set = _targetGraphic.Get()) return set;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    // A new target leaves the state as it was, so without force RefreshState would return before
    // tinting it.
    RefreshState(true, true);
}

void Selectable::SetNormalColor(const Color& color) {
    _normalColor = color;
    RefreshState(true, true);
}
void Selectable::SetHighlightedColor(const Color& color) {
    _highlightedColor = color;
    RefreshState(true, true);
}
void Selectable::SetPressedColor(const Color& color) {
    _pressedColor = color;
    RefreshState(true, true);
}
void Selectable::SetDisabledColor(const Color& color) {
    _disabledColor = color;
    RefreshState(true, true);
}

void Selectable::SetColorMultiplier(float multiplier) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(multiplier >= 0.0f)) throw std::invalid_argument("colorMultiplier");
    _colorMultiplier = multiplier;
    RefreshState(true, true);
}

void Selectable::SetFadeDuration(float seconds) {
    if (!(seconds >= 0.0f)) throw std::invalid_argument("fadeDuration");
    _fadeDuration = seconds;
}

// The order of the tests is the priority. A press dragged off the control shows Normal, and shows
// Pressed again on return, because _pointerDown lasts until the button is released.
SelectionState Selectable::EvaluateState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState state) const {
    switch (state) {
    case SelectionState::Highlighted:
        return _highlightedColor;
    case SelectionState::Pressed:
        return _pressedColor;
    case SelectionState::Disabled:
        return _disabledColor;
    case SelectionState::Normal:
        break;
    }
    return _normalColor;
}

void Selectable::RefreshState(bool instant, bool force) {
    const SelectionState state = EvaluateState();
    if (state == _state && !force) return;
    // Stored before the target is checked, so CurrentState stays right even with no graphic or
    // with tinting turned off.
    _state = state;
    Graphic* target = TargetGraphic();
    if (!target || _transition != SelectableTransition::ColorTint) return;
    target->CrossFadeTint(StateColor(state) * _colorMultiplier, instant ? 0.0f : _fadeDuration);
}

void Selectable::OnEnable() {
    // Forced because OnDisable left the cached state at Normal with a white tint; a control coming
    // back as Normal would otherwise not get its normal colour.
    RefreshState(true, true);
}

void Selectable::Update() {
    // Canvas groups above can change at any time and tell nobody in particular; any change
    // to any group or to the hierarchy shows in these counters, and only then is the state
    // worked out again (everything else it depends on refreshes it where it changes).
    const std::uint64_t groups = CanvasGroup::StateVersion();
    const std::uint64_t hierarchy = GameObject::HierarchyVersion();
    if (_seenUpToDate && groups == _seenGroups && hierarchy == _seenHierarchy) return;
    _seenGroups = groups;
    _seenHierarchy = hierarchy;
    // Cleared by OnDisable, so the first Update after enabling evaluates the state even if neither
    // counter has moved.
    _seenUpToDate = true;
    RefreshState(false);
}

void Selectable::OnDisable() {
    _seenUpToDate = false;
    _pointerDown = false;
    _pointerInside = false;
    // Set directly, since RefreshState would evaluate a control that is no longer active as
    // Disabled and tint it so.
    _state = SelectionState::Normal;
    if (Graphic* target = TargetGraphic(); target && _transition == SelectableTransition::ColorTint)
        target->CrossFadeTint(Color::White(), 0.0f);
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left) return;
    // Recorded even while not interactable; EvaluateState hides it then, and a control made
    // interactable in mid-press shows as Pressed.
    _pointerDown = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left) return;
    _pointerDown = false;
    RefreshState(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    RefreshState(false);
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    // Asks IsInteractable again instead of reading the cached state, which can lag behind a canvas
    // group change until the next Update.
    if (eventData.Button != PointerButton::Left || !IsInteractable()) return;
    _onClick.Execute();
}

} // namespace Engine
