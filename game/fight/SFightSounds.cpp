/*
 * Turns game states and fight events into sound cues. Enabling begins an asynchronous start-up
 * that resolves the managers and then subscribes to the state, the hits and the crowd's jump. One
 * flag remembers whether the murmur loop is on, so it starts once and is stopped by whichever
 * comes first, the "Finish" state or disabling.
 */
#include "game/fight/SFightSounds.h"

#include "common/App.h"
#include "engine/data/TypeRegistry.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"
#include "game/managers/CSound.h"

namespace Vellum::HyperCasualTemplate::Systems {

using Quillon::Common::App;

void SFightSounds::OnEnable() {
    // Kept in the same bag as the subscriptions it makes, so the one Clear on disabling covers
    // both.
    StartUp().AddTo(_lifetimeDisposables);
}

void SFightSounds::OnDisable() {
    _lifetimeDisposables.Clear();
    if (_murmuring && _sound) _sound->StopLoopedSound.Execute();
    _murmuring = false;
}

Engine::Awaitable<> SFightSounds::StartUp() {
    _sound = co_await App::Common().ResolveAsync<Managers::CSound>();
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    auto log = co_await App::Common().ResolveAsync<Managers::CFightLog>();
    auto& bag = _lifetimeDisposables;
    bag.Add(_game->Game_State.SubscribeChanges([this](const std::string& state) { OnGameState(state); }));
    bag.Add(log->Hit.Subscribe([this](const Managers::HitRecord& hit) { OnHit(hit); }));
    // The crowd jumps a moment after each hit; its cheer goes with the jump.
    bag.Add(_game->KikAction.SubscribeChanges([this](const std::string& value) {
        if (value == "Kik") Cue(CheerCue);
    }));
}

void SFightSounds::OnGameState(const std::string& state) {
    // The level's first states; the spawn itself can come before this system is up.
    const bool levelRunning = state == "SpawnPlayers" || state == "EnterPlayersOnScene" ||
                              state == "ShowBarPanel" || state == "StartRound";
    // Later opening states and each further "StartRound" find the flag set and leave the loop
    // running.
    if (levelRunning && !_murmuring) {
        _sound->PlayLoopedCue.Execute(MurmurCue);
        _murmuring = true;
    } else if (state == "SessionFinishWin" || state == "SessionFinishLos") {
        Cue(CheerCue);
    } else if (state == "Finish" && _murmuring) {
        _sound->StopLoopedSound.Execute();
        _murmuring = false;
    }
}

void SFightSounds::OnHit(const Managers::HitRecord& hit) {
    Cue(hit.defenderHealth <= 0 ? KnockoutCue : PunchCue);
}

void SFightSounds::Cue(const char* name) {
    // The manager is null until start-up has resolved it; a cue asked for earlier is dropped.
    if (_sound) _sound->PlayCue.Execute(name);
}

void SFightSounds::Describe(Engine::TypeBuilder<SFightSounds>&) {}

} // namespace Vellum::HyperCasualTemplate::Systems
