#pragma once

namespace Engine {
class Selectable;
}

namespace Vellum::Gui {

// Presses a button from the keyboard exactly as a tap at its centre would press it: nothing
// happens unless the button is interactable and its centre is not covered by anything drawn
// above it (a dialog, the modal blocker, the fade cover). The down and up go to the current
// event system, which handles them in the next input step, so every pointer rule (press
// animation, click sound, canvas groups) applies as for a finger. False when nothing was sent.
bool PressAsTap(Engine::Selectable& button);

} // namespace Vellum::Gui
