/*
 * Holds a back press in a flag until the next Update, which raises the event; several presses
 * between two updates merge into one.
 */
#include "gui/BackButtonListener.h"

#include "engine/display/Input.h"

namespace Vellum::Gui {

void BackButtonListener::OnEnable() {
    _pressed = false;
    _backKey = Engine::Input::BackPressed().Subscribe([this] {
        if (!DisableProcessing) _pressed = true;
    });
}

void BackButtonListener::OnDisable() {
    _backKey.Dispose();
    _backKey = Engine::Subscription();
    _pressed = false;
}

void BackButtonListener::Update() {
    const bool pressed = _pressed;
    // Cleared before the handlers run, so a press made during them survives.
    _pressed = false;
    if (pressed && !DisableProcessing) _onBackButton.Execute();
}

} // namespace Vellum::Gui
