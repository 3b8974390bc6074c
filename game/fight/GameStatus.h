#pragma once

#include "common/BaseSystem.h"
#include "game/fight/QuestionInfo.h"

#include <memory>
#include <string>

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Systems {

// Mirrors the game state into a field every frame, for inspection in the editor.
class GameStatus : public Quillon::Common::BaseSystem<Infos::QuestionInfo> {
public:
    std::string gameStatus;
    std::shared_ptr<Managers::CGame> _game;

    Engine::Awaitable<> OnSystemEnable() override;
    void OnInfoRegistered(Infos::QuestionInfo* info) override;
};

} // namespace Vellum::HyperCasualTemplate::Systems
