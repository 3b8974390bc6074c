#pragma once

#include "engine/reactive/Signal.h"

namespace Vellum::HyperCasualTemplate::Infos {

// Asks the ring camera for one shake. A fighter thrown down raises it; the scene's camera
// controller answers it, and with no camera in the scene nobody hears it.
class CameraShake {
public:
    static Engine::Signal<>& Requested();
    static void Request() { Requested().Execute(); }
};

} // namespace Vellum::HyperCasualTemplate::Infos
