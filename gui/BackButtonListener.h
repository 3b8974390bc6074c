#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Signal.h"

namespace Vellum::Gui {

// Turns the device back key into an event for the GUI manager. The key reaches it through the
// engine's Input::BackPressed (Escape on desktop, the back key on a phone); a press is raised
// on the listener's next Update, once per press.
class BackButtonListener : public Engine::Component {
public:
    Engine::Signal<>& OnBackButton() { return _onBackButton; }

    // While true the back key is ignored (presses made meanwhile are dropped, not kept).
    bool DisableProcessing = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool _pressed = false;
    Engine::Subscription _backKey;
    Engine::Signal<> _onBackButton;
};

} // namespace Vellum::Gui
