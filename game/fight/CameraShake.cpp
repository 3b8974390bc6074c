/*
 * Holds the one shake signal that raisers and listeners share, created on first use.
 */
#include "game/fight/CameraShake.h"

namespace Vellum::HyperCasualTemplate::Infos {

Engine::Signal<>& CameraShake::Requested() {
    static Engine::Signal<> requested;
    return requested;
}

} // namespace Vellum::HyperCasualTemplate::Infos
