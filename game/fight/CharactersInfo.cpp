/*
 * Starts a fighter afresh on enable and turns the fight's commands into animation cross-fades.
 * Enabling finds the state machine, waits for the shared game object, then marks the fighter live,
 * draws a name and begins a standing pose. The commands all go through CrossFadeTo, which checks
 * the state before playing it.
 */
#include "game/fight/CharactersInfo.h"

#include "common/App.h"
#include "common/extensions/RandomSource.h"
#include "engine/data/TypeRegistry.h"
#include "game/fight/CharacterEffects.h"
#include "game/managers/CGame.h"
#include "messaging/VellumLog.h"

namespace Vellum::HyperCasualTemplate::Infos {

namespace {
// The result runs from 0 to count - 1, as the name lookup relies on; Draw(2) serves as a coin
// toss.
int Draw(int count) {
    return Quillon::Common::Extensions::SharedRandomSource().Range(0, count);
}
} // namespace

const std::array<std::string_view, 31> CharactersInfo::names = {
    "Brick", "Rocco",  "Tank",  "Viper", "Mako",   "Bruno", "Duke", "Ace",   "Blaze", "Kong",  "Rex",
    "Titan", "Bolt",   "Gus",   "Ivan",  "Hector", "Moose", "Jax",  "Otto",  "Boris", "Cobra", "Knuckles",
    "Sarge", "Diesel", "Rusty", "Flint", "Nacho",  "Yeti",  "Zeke", "Mongo", "Vito"};

Engine::Awaitable<> CharactersInfo::OnInfoEnable() {
    if (auto* current = anim.Get()) {
        // The animator is switched on again because a reused fighter may come back with it
        // disabled.
        anim = current->GetGameObject().GetComponent<Engine::Animator>();
        if (auto* animator = anim.Get()) animator->SetEnabled(true);
    }
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
    // This and the steps below run after the wait, so until the game is resolved a reused fighter
    // still shows its previous name and live flag. Health and power are not touched here.
    isLive = true;
    // Names are drawn independently for each fighter, so two of them can share one.
    nameCharacter = std::string(names[static_cast<std::size_t>(Draw(static_cast<int>(names.size())))]);
    if (auto* effects = GetGameObject().GetComponentInChildren<CharacterEffects>(true)) effects->HideStars();
    CrossFadeTo(Draw(2) == 0 ? "Stay1" : "Stay2", 0.2);
}

void CharactersInfo::CrossFadeTo(std::string_view state, double normalizedDuration) {
    auto* animator = anim.Get();
    // Without an animator or a controller the command is dropped silently, whereas a state missing
    // from layer 0 is logged as an error. In both cases the current animation carries on.
    if (!animator || !animator->Controller()) return;
    if (!animator->HasState(0, state)) {
        Utils::VellumLog::LogErrorFormat("[CharactersInfo] {0} has no animation state \"{1}\"",
                                         GetGameObject().Name(), std::string(state));
        return;
    }
    animator->StopPlayback();
    animator->CrossFade(state, normalizedDuration);
}

void CharactersInfo::Attack() {
    CrossFadeTo(Draw(2) == 0 ? "Kik1" : "Kik2", 0.2);
}

void CharactersInfo::Idle() {
    // The flag selects the idle variant only; the other commands ignore it.
    CrossFadeTo(isMigi ? "IdleUp" : "Idle", 0.1);
}

void CharactersInfo::Walk() {
    CrossFadeTo("Walk", 0.2);
}

void CharactersInfo::Die() {
    CrossFadeTo("Dying", 0.2);
}

void CharactersInfo::Damaged() {
    CrossFadeTo("Damaged", 0.2);
}

void CharactersInfo::Victory() {
    CrossFadeTo("Victory", 0.2);
}

void CharactersInfo::Describe(Engine::TypeBuilder<CharactersInfo>& t) {
    t.Field("anim", &CharactersInfo::anim).Field("isMigi", &CharactersInfo::isMigi);
}

} // namespace Vellum::HyperCasualTemplate::Infos
