#pragma once

#include "common/Contract.h"
#include "engine/data/TypeRegistry.h"
#include "engine/reactive/Signal.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Managers {

// The game's short sounds, by what they stand for.
enum class SoundType {
    LevelComplete = 0,
    LevelFailed = 1,
    ButtonClick = 2,
    FlipperClick = 3,
    CollisionSound = 4,
};

// The enum's authored names; everything that authors a sound type registers it through this.
inline void RegisterSoundType(Engine::TypeRegistry& registry) {
    registry.RegisterOnce<SoundType>("Vellum.HyperCasualTemplate.Managers.SoundType",
                                     {{"LevelComplete", SoundType::LevelComplete},
                                      {"LevelFailed", SoundType::LevelFailed},
                                      {"ButtonClick", SoundType::ButtonClick},
                                      {"FlipperClick", SoundType::FlipperClick},
                                      {"CollisionSound", SoundType::CollisionSound}});
}

// The sound manager's contract: requests to play sounds by type.
class CSound : public Quillon::Common::Contract<CSound> {
public:
    CONTRACT_INPUT("Play the sound of this type once; one-shot sounds may overlap")
    Engine::Signal<SoundType> PlaySound;
    CONTRACT_INPUT("Play the sound of this type on the looping channel")
    Engine::Signal<SoundType> PlayLoopedSound;
    CONTRACT_INPUT("Stop the looping channel")
    Engine::Signal<> StopLoopedSound;
    CONTRACT_INPUT("Play the next clip of the sound asset's cue of this name once")
    Engine::Signal<std::string> PlayCue;
    CONTRACT_INPUT("Play the first clip of the cue of this name on the looping channel")
    Engine::Signal<std::string> PlayLoopedCue;
};

} // namespace Vellum::HyperCasualTemplate::Managers
