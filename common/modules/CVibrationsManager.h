#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

namespace Quillon::Common {

// In Quillon::Common itself: a namespace Quillon::Common::Modules cannot exist next to the
// module container class Quillon::Common::Modules.

// The vibration module's contract: vibrations by numeric id, and the two gates in front of them.
class CVibrationsManager : public Quillon::Common::Contract<CVibrationsManager> {
public:
    CONTRACT_INPUT("Play the vibration with this id")
    Engine::Signal<int> PlayVibration;
    CONTRACT_INPUT("Play the device's default vibration")
    Engine::Signal<> PlayVibrate;
    CONTRACT_OUTPUT("The player's setting; false until the manager is enabled")
    Engine::ObservableValue<bool> VibrationsEnabled{false};
    CONTRACT_OUTPUT("A second gate the device or the game can close")
    Engine::ObservableValue<bool> CanVibrate{true};
};

} // namespace Quillon::Common
