#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Signal.h"

namespace Vellum::Gui {

// Turns the device back key (Escape on desktop) into an event for the GUI manager. Input
// backends report the key through PressBack(); the press is handled on the next Update.
class BackButtonListener : public Engine::Component {
public:
    Engine::Signal<>& OnBackButton() { return _onBackButton; }

    // While true the back key is ignored.
    bool DisableProcessing = false;

    // The back key went down this frame (called by the input backend and by tests).
    static void PressBack() { ++s_pressSerial; }

    void OnEnable() override { _seenSerial = s_pressSerial; }
    void Update() override;

private:
    static inline unsigned long s_pressSerial = 0;
    unsigned long _seenSerial = 0;
    Engine::Signal<> _onBackButton;
};

} // namespace Vellum::Gui
