/*
 * Copies the game state into a string field on every update once the game has been resolved.
 */
#include "game/fight/GameStatus.h"

#include "common/App.h"
#include "engine/reactive/Stream.h"
#include "game/managers/CGame.h"

namespace Vellum::HyperCasualTemplate::Systems {

Engine::Awaitable<> GameStatus::OnSystemEnable() {
    // Drops the subscription of an earlier enable, so that enabling again does not leave two
    // copies running.
    LifetimeDisposables.Clear();
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
    LifetimeDisposables.Add(
        Engine::Rx::EveryUpdate().Subscribe([this](long) { gameStatus = _game->Game_State.Value(); }));
}

void GameStatus::OnInfoRegistered(Infos::QuestionInfo*) {}

} // namespace Vellum::HyperCasualTemplate::Systems
