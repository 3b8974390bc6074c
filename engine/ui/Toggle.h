#pragma once

#include "engine/ui/Selectable.h"

namespace Engine {

// An on/off switch flipped by clicks while interactable. Its checkmark graphic, if set, is
// enabled exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;

    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    Signal<bool>& OnValueChanged() { return _onValueChanged; }
    // The current value at once on subscribe, then every change. The toggle must outlive
    // the stream's subscriptions' emissions (the subscriptions themselves may outlive it).
    Stream<bool> ValueStream();

    Graphic* Checkmark() const { return _checkmark.Get(); }
    void SetCheckmark(Graphic* graphic);

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    void ShowValue();

    bool _isOn = false;
    Ref<Graphic> _checkmark;
    Signal<bool> _onValueChanged;
};

} // namespace Engine
