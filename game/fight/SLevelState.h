#pragma once

#include "common/BaseSystem.h"
#include "engine/core/Routine.h"
#include "engine/reactive/Disposable.h"
#include "engine/services/ObjectPool.h"
#include "game/fight/LevelInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Vellum::Gui {
class CGUI;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CData;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// Owns the flow of one level: the opening sequence, the decision after every round, the
// final blow when the rounds run out with both fighters standing, and the closing with a win
// or a loss. It talks to the other fight systems only through CGame.Game_State.
class SLevelState : public Quillon::Common::BaseSystem<Infos::LevelInfo> {
public:
    Engine::Awaitable<> OnSystemEnable() override;
    void OnSystemDisable() override;
    void OnInfoRegistered(Infos::LevelInfo* info) override;

    // After each round: another round, the final blow, or the end of the level.
    void CheckNextRound(Infos::LevelInfo* levelInfo);

    std::vector<std::string> takenMaterials;
    // Rounds still to play in this level.
    int roundCount = 0;

private:
    void OnGameState(const std::string& state);
    void Finish(bool playerWins);
    // What the closing and "Finish" leave behind, for a level that ended without them.
    void CleanUp();
    Engine::Routine Wait();
    Engine::Routine WinFatality();
    Engine::Routine LosFatality();
    Engine::Routine Win();
    Engine::Routine Los();
    Engine::Routine Fatality(bool playerStrikes);
    Engine::Routine Closing(bool result);

    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Gui::CGUI> _guiManager;
    std::shared_ptr<Managers::CData> _data;
    Engine::Ref<Infos::LevelInfo> _info;
    Engine::Ref<Engine::SpawnPool> _pool;
    Engine::SubscriptionBag _lifetimeDisposables;
    // A level has started and not reached its "Finish".
    bool _running = false;
};

} // namespace Vellum::HyperCasualTemplate::Systems
