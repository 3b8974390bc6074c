#pragma once

namespace Vellum::HyperCasualTemplate::Gui {

// What every button handler of the game's screens raises with its action: vibration id 0
// and the sound ButtonClick (through the contracts, when they are registered).
void RaiseClickFeedback();

} // namespace Vellum::HyperCasualTemplate::Gui
