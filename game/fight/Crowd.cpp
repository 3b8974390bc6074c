/*
 * Turns two values polled from the game, KikAction and Game_State, into the animator bools "kik"
 * and "win". Enabling resolves the game first, because both polls read it, then checks the
 * animator, picks a random idle loop and subscribes. A hit raises "kik" and starts a routine that
 * lowers it after a second; an ended level raises both bools and starts no such routine. When the
 * animator check fails, nothing is subscribed and the crowd does not react to the game.
 */
#include "game/fight/Crowd.h"

#include "common/App.h"
#include "common/extensions/RandomSource.h"
#include "engine/data/TypeRegistry.h"
#include "game/managers/CGame.h"
#include "messaging/VellumLog.h"

#include <array>

namespace Vellum::HyperCasualTemplate::Infos {

using Quillon::Common::App;
using Vellum::Utils::VellumLog;

namespace {
constexpr std::array<const char*, 3> c_IdleStates = {"Idle1", "Idle2", "Idle3"};
constexpr double c_KikSeconds = 1.0;

// Compares the type as well as the name, so a float or trigger called "win" does not count as a
// bool. A negative index means the name was not found and has to be ruled out before it indexes
// Parameters().
bool HasBool(const Engine::Animator& animator, const char* name) {
    const auto& controller = animator.Controller();
    if (!controller) return false;
    const int index = controller->FindParameter(name);
    return index >= 0 && controller->Parameters()[static_cast<std::size_t>(index)].Type ==
                             Engine::AnimatorParameterType::Bool;
}

// The crowd's animator must carry what the crowd drives; a missing piece is reported once
// instead of failing on every cue.
bool Usable(const Engine::Animator* animator, const std::string& owner) {
    if (!animator) {
        VellumLog::LogError("[Spectators] \"" + owner + "\" has no animator");
        return false;
    }
    // The states are looked up only once both bools are found, and && skips the remaining lookups
    // after the first miss.
    bool usable = HasBool(*animator, "win") && HasBool(*animator, "kik");
    if (usable)
        for (const char* state : c_IdleStates)
            usable = usable && animator->HasState(0, state);
    if (!usable)
        VellumLog::LogError("[Spectators] The animator of \"" + owner +
                            "\" lacks the bools \"win\" and \"kik\" or the states Idle1-Idle3");
    return usable;
}
} // namespace

Engine::Awaitable<> Spectators::OnInfoEnable() {
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    Engine::Animator* animator = anim.Get();
    if (!Usable(animator, GetGameObject().Name())) co_return;
    animator->SetBool("win", false);
    // The result indexes c_IdleStates directly, so this relies on Range leaving out its upper
    // bound: 0, 1 or 2 for three states.
    const int idle =
        Quillon::Common::Extensions::SharedRandomSource().Range(0, static_cast<int>(c_IdleStates.size()));
    animator->CrossFade(c_IdleStates[static_cast<std::size_t>(idle)], 0);

    // Watched once per frame, as a change seen between frames.
    auto game = _game;
    // The lambda holds its own shared pointer, so the polled game lives at least as long as the
    // subscription.
    LifetimeDisposables.Add(Engine::Rx::EveryValueChanged([game] {
                                return game->KikAction.Value();
                            }).Subscribe([this](const std::string& value) { OnKikAction(value); }));
    LifetimeDisposables.Add(Engine::Rx::EveryValueChanged([game] {
                                return game->Game_State.Value();
                            }).Subscribe([this](const std::string& state) { OnGameState(state); }));
}

void Spectators::OnKikAction(const std::string& value) {
    if (value != "Kik") return;
    if (auto* animator = anim.Get()) animator->SetBool("kik", true);
    StartRoutine(StopKikLater());
}

void Spectators::OnGameState(const std::string& state) {
    // A lost level is cheered like a won one.
    if (state != "SessionFinishWin" && state != "SessionFinishLos") return;
    if (auto* animator = anim.Get()) {
        animator->SetBool("win", true);
        animator->SetBool("kik", true);
    }
}

Engine::Routine Spectators::StopKikLater() {
    co_await Engine::Wait::Seconds(c_KikSeconds);
    // The reference is resolved again after the wait, as the animator may be gone a second later.
    if (auto* animator = anim.Get()) animator->SetBool("kik", false);
}

void Spectators::Describe(Engine::TypeBuilder<Spectators>& t) {
    t.Field("anim", &Spectators::anim);
}

} // namespace Vellum::HyperCasualTemplate::Infos
