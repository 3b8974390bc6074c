#pragma once

#include "common/modules/CVibrationsManager.h"
#include "game/managers/CSound.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Gui {

// What every button of the game's menus does besides its action: vibration id 0 and the
// click sound. Either contract may be missing (a screen under test); the other still plays.
inline void ClickFeedback(const std::shared_ptr<Quillon::Common::CVibrationsManager>& vibrations,
                          const std::shared_ptr<Managers::CSound>& sound) {
    if (vibrations) vibrations->PlayVibration.Execute(0);
    if (sound) sound->PlaySound.Execute(Managers::SoundType::ButtonClick);
}

} // namespace Vellum::HyperCasualTemplate::Gui
