#pragma once

#include "common/BaseInfo.h"
#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Infos {

// The crowd around the ring: idles in one of three loops, cheers ("kik") for a second after
// every hit and raises "win" and "kik" when the level ends, won or lost.
class Spectators : public Quillon::Common::BaseInfo<Spectators> {
public:
    // Bool parameters "win" and "kik", states "Idle1", "Idle2", "Idle3".
    Engine::Ref<Engine::Animator> anim;
    std::shared_ptr<Managers::CGame> _game;

    Engine::Awaitable<> OnInfoEnable() override;

    static void Describe(Engine::TypeBuilder<Spectators>& t);

private:
    void OnKikAction(const std::string& value);
    void OnGameState(const std::string& state);
    Engine::Routine StopKikLater();
};

} // namespace Vellum::HyperCasualTemplate::Infos
