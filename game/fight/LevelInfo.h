#pragma once

#include "common/BaseInfo.h"
#include "engine/core/GameObject.h"
#include "game/fight/CharactersInfo.h"
#include "game/fight/SpawnZoneInfo.h"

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

// The info at the root of a level's content: its scene references and the state of the fight
// that the fight systems share. The click targets, spawn zones and fighter infos join when
// their classes do.
class LevelInfo : public Quillon::Common::BaseInfo<LevelInfo> {
public:
    bool showTutorial = false;
    Engine::Ref<Engine::GameObject> tutorFingerPos;
    std::string playerName;
    std::string enemyName;
    int hpNumsPlayer = 0;
    int hpNumsEnemy = 0;
    Engine::Ref<SpawnZoneInfo> spawnPoint1;
    Engine::Ref<SpawnZoneInfo> spawnPoint2;
    Engine::Ref<Engine::GameObject> pointPosition1;
    Engine::Ref<Engine::GameObject> pointPosition2;
    Engine::Ref<Engine::GameObject> chair1;
    Engine::Ref<Engine::GameObject> chair2;
    bool playerWinRound = false;
    bool enemyWinRound = false;
    Engine::Ref<CharactersInfo> firstCharacterInfo;
    Engine::Ref<CharactersInfo> secondCharacterInfo;
    std::string Game_State;
    std::shared_ptr<Managers::CGame> _game;
    bool afterFatallity = false;
    Engine::Ref<Engine::Component> topPanel;
    Engine::Ref<Engine::GameObject> CanvasConfetti;

    static void Describe(Engine::TypeBuilder<LevelInfo>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
