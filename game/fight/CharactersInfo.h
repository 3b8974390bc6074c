#pragma once

#include "common/BaseInfo.h"
#include "engine/animation/Animator.h"

#include <memory>
#include <string>
#include <vector>

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Infos {

// The info on a fighter: its health, its strike, its display name.
class CharactersInfo : public Quillon::Common::BaseInfo<CharactersInfo> {
public:
    Engine::Ref<Engine::Animator> anim;
    std::shared_ptr<Managers::CGame> _game;
    int hpBase = 0;
    int HP = 0;
    int power = 0;
    std::string nameCharacter;
    bool isLive = true;
    std::vector<std::string> names;
    bool isMigi = false;
    bool isPlayer = false;

    // The closing pose of the level's winner.
    void Victory();
};

} // namespace Vellum::HyperCasualTemplate::Infos
