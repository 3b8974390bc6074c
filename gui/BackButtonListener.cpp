/*
 * Raises at most one back event per Update, however many presses came since the last, and drops
 * presses seen while disabled.
 */
#include "gui/BackButtonListener.h"

namespace Vellum::Gui {

void BackButtonListener::Update() {
    const bool pressed = _seenSerial != s_pressSerial;
    _seenSerial = s_pressSerial;
    if (pressed && !DisableProcessing) _onBackButton.Execute();
}

} // namespace Vellum::Gui
