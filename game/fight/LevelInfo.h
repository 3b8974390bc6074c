#pragma once

#include "common/BaseInfo.h"
#include "engine/core/GameObject.h"
#include "game/fight/CharactersInfo.h"
#include "game/fight/Clickable.h"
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
// that the fight systems share. Its registration starts the level.
class LevelInfo : public Quillon::Common::BaseInfo<LevelInfo> {
public:
    // Developer shortcuts: a click completes the level as won / as lost.
    Engine::Ref<Clickable> winObj;
    Engine::Ref<Clickable> loseObj;
    bool showTutorial = false;
    Engine::Ref<Engine::GameObject> tutorFingerPos;
    std::string playerName;
    std::string enemyName;
    // Full health of each fighter, as shown after the slash of the health labels.
    int hpNumsPlayer = 0;
    int hpNumsEnemy = 0;
    Engine::Ref<SpawnZoneInfo> spawnPoint1;
    Engine::Ref<SpawnZoneInfo> spawnPoint2;
    Engine::Ref<Engine::GameObject> pointPosition1;
    Engine::Ref<Engine::GameObject> pointPosition2;
    Engine::Ref<Engine::GameObject> chair1;
    Engine::Ref<Engine::GameObject> chair2;
    // Whether the player / the opponent answered the current round right.
    bool playerWinRound = false;
    bool enemyWinRound = false;
    Engine::Ref<CharactersInfo> firstCharacterInfo;
    Engine::Ref<CharactersInfo> secondCharacterInfo;
    // Not read: the live state is CGame.Game_State.
    std::string Game_State;
    std::shared_ptr<Managers::CGame> _game;
    // The final blow has been staged: a hit takes all of the defender's remaining health.
    bool afterFatallity = false;
    Engine::Ref<Engine::Component> topPanel;
    Engine::Ref<Engine::GameObject> CanvasConfetti;

    Engine::Awaitable<> OnInfoEnable() override;

    static void Describe(Engine::TypeBuilder<LevelInfo>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
