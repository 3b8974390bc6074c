/*
 * Keeps an on/off value and its checkmark in step, updating the checkmark before observers are
 * notified.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::SetIsOn(bool value) {
    if (_isOn == value) return;
    _isOn = value;
    ShowValue();
    _onValueChanged.Execute(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ShowValue();
}

Stream<bool> Toggle::ValueStream() {
    return Stream<bool>([this](Observer<bool> o) {
        auto sub = _onValueChanged.Subscribe([o](bool v) { o.Next(v); });
        // Sent after subscribing, so a change the observer makes while handling this first value
        // still reaches it. The callback above holds its own copy of the observer.
        o.Next(_isOn);
        return sub;
    });
}

void Toggle::SetCheckmark(Graphic* graphic) {
    _checkmark = graphic;
    ShowValue();
}

void Toggle::ShowValue() {
    if (Graphic* mark = _checkmark.Get()) mark->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

} // namespace Engine
