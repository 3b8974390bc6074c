/*
 * Drives a level by writing states to the game manager's Game_State and reacting to that same
 * value. Registration starts a timed opening that ends in "StartRound"; each "RoundComplete" then
 * leads to another round, a delayed final strike or the end. The session-finish states start a
 * closing routine, which publishes "Finish" and reports the result. Since other systems read the
 * same value, flags and data they need have to be set before the state is written.
 */
#include "game/fight/SLevelState.h"

#include "common/App.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/MGame.h"
#include "gui/CGUI.h"
#include "messaging/VellumLog.h"

namespace Vellum::HyperCasualTemplate::Systems {

using Quillon::Common::App;
using Quillon::Common::Modules;
using Vellum::Utils::VellumLog;

namespace {
// All in seconds. The opening reaches "ShowBarPanel" after 0.5 + 4.5 = 5 and "StartRound" one
// later, at 6.
constexpr double c_EnterDelay = 0.5;
constexpr double c_ShowBarPanelDelay = 4.5;
constexpr double c_StartRoundDelay = 1.0;
constexpr double c_FatalityDelay = 2.0;
constexpr double c_ClosingDelay = 5.0;

// A fighter that never spawned counts as beaten.
int HealthOf(const Engine::Ref<Infos::CharactersInfo>& fighter) {
    const Infos::CharactersInfo* info = fighter.Get();
    return info ? info->HP : 0;
}

void Victory(const Engine::Ref<Infos::CharactersInfo>& fighter) {
    if (Infos::CharactersInfo* info = fighter.Get()) info->Victory();
}
} // namespace

Engine::Awaitable<> SLevelState::OnSystemEnable() {
    _config = co_await App::Common().ResolveAsync<Managers::CConfig>();
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    _guiManager = co_await Modules::All().ResolveAsync<Gui::CGUI>();
    _data = co_await App::Common().ResolveAsync<Managers::CData>();
    _pool = Engine::SpawnPool::Find(Managers::MGame::PoolName);
}

void SLevelState::OnSystemDisable() {
    _lifetimeDisposables.Clear();
    // A level that ended without its "Finish" (a developer shortcut) still leaves the fight's
    // screen as the closing would: otherwise the next level counts its rounds on from this
    // one's and asks from a question table this one used up.
    if (_running) CleanUp();
    _running = false;
}

void SLevelState::OnInfoRegistered(Infos::LevelInfo* info) {
    _lifetimeDisposables.Clear();
    // Blanked before the subscription below, so that a state left over from the previous level is
    // not taken for one of this level's.
    _game->Game_State.SetValue("");
    _info = info;
    _running = true;
    if (Infos::Clickable* win = info->winObj.Get())
        LifetimeDisposables.Add(win->OnClick.Subscribe([this] { _game->OnLevelCompleted.Execute(true); }));
    if (Infos::Clickable* lose = info->loseObj.Get())
        LifetimeDisposables.Add(lose->OnClick.Subscribe([this] { _game->OnLevelCompleted.Execute(false); }));
    // OnGameState has no branch for the opening states, so subscribing after the routine has
    // started loses nothing.
    StartRoutine(Wait());
    _lifetimeDisposables.Add(
        _game->Game_State.Subscribe([this](const std::string& state) { OnGameState(state); }));
}

Engine::Routine SLevelState::Wait() {
    // Read afresh for each level, because CheckNextRound counts it down.
    roundCount = _config->Core().roundCount;
    _game->Game_State.SetValue("SpawnPlayers");
    co_await Engine::Wait::Seconds(c_EnterDelay);
    _game->Game_State.SetValue("EnterPlayersOnScene");
    co_await Engine::Wait::Seconds(c_ShowBarPanelDelay);
    _game->Game_State.SetValue("ShowBarPanel");
    co_await Engine::Wait::Seconds(c_StartRoundDelay);
    _game->Game_State.SetValue("StartRound");
}

void SLevelState::OnGameState(const std::string& state) {
    if (state == "RoundComplete") {
        // The win and lose objects answer only until the first round completes.
        LifetimeDisposables.Clear();
        if (Infos::LevelInfo* info = _info.Get()) CheckNextRound(info);
    } else if (state == "SessionFinishWin") {
        StartRoutine(Win());
    } else if (state == "SessionFinishLos") {
        StartRoutine(Los());
    } else if (state == "Finish") {
        // Lowered so that disabling the system afterwards does not run CleanUp on a level that
        // closed normally.
        _running = false;
        _game->HideBarPanel.Execute();
        _lifetimeDisposables.Clear();
        if (Informer* informer = _game->Informer.Value().Get()) informer->ResetRoundNumber();
        _game->RestartQuestionInfo.Execute();
    }
}

// Publishes no state and reports no result; it only puts the screen, the round number and the
// question table back.
void SLevelState::CleanUp() {
    _game->HideQuiz.Execute();
    _game->HideBarPanel.Execute();
    if (Engine::Text* round = _game->RoundNumber.Value().Get()) round->GetGameObject().SetActive(false);
    if (Informer* informer = _game->Informer.Value().Get()) informer->ResetRoundNumber();
    _game->RestartQuestionInfo.Execute();
}

// Runs once per "RoundComplete". With roundCount at 3 the first two calls can ask for another
// round, and the third brings it to 0 and takes the ending branch. Running out of questions takes
// that branch early, and a beaten fighter ends the level whatever the count.
void SLevelState::CheckNextRound(Infos::LevelInfo* levelInfo) {
    const int player = HealthOf(levelInfo->firstCharacterInfo);
    const int enemy = HealthOf(levelInfo->secondCharacterInfo);
    --roundCount;
    if (roundCount < 1 || _game->QuestionsCount.Value() < 1) {
        VellumLog::Log("Question NULL OR Rounds ends");
        // When a later "RoundComplete" brings the level here again, afterFatallity rules out a
        // second final strike and the health comparison decides, even with both fighters standing.
        if (!levelInfo->afterFatallity && player > 0 && enemy > 0) {
            levelInfo->afterFatallity = true;
            // Ties go to the player.
            StartRoutine(player < enemy ? LosFatality() : WinFatality());
            return;
        }
    } else if (player > 0 && enemy > 0) {
        _game->Game_State.SetValue("");
        _game->Game_State.SetValue("StartRound");
        return;
    }
    // Two fighters at 0 compare equal, which is a win for the player; 0 against 12 is a loss.
    Finish(player >= enemy);
}

void SLevelState::Finish(bool playerWins) {
    // This write is what starts the closing: OnGameState answers it with Win or Los.
    _game->Game_State.SetValue(playerWins ? "SessionFinishWin" : "SessionFinishLos");
    _game->HideQuiz.Execute();
    if (playerWins) {
        if (Infos::LevelInfo* level = _game->CurrentLevel.Value().Get())
            if (Engine::GameObject* confetti = level->CanvasConfetti.Get()) confetti->SetActive(true);
    }
    if (Infos::LevelInfo* info = _info.Get())
        Victory(playerWins ? info->firstCharacterInfo : info->secondCharacterInfo);
}

Engine::Routine SLevelState::WinFatality() {
    return Fatality(true);
}

Engine::Routine SLevelState::LosFatality() {
    return Fatality(false);
}

// Marks one side as the round's winner without asking a question. The mark is set before
// "StartFight" is written, so whoever reacts to that state finds it.
Engine::Routine SLevelState::Fatality(bool playerStrikes) {
    co_await Engine::Wait::Seconds(c_FatalityDelay);
    if (Infos::LevelInfo* level = _game->CurrentLevel.Value().Get())
        (playerStrikes ? level->playerWinRound : level->enemyWinRound) = true;
    _game->Game_State.SetValue("StartFight");
}

Engine::Routine SLevelState::Win() {
    return Closing(true);
}

Engine::Routine SLevelState::Los() {
    return Closing(false);
}

Engine::Routine SLevelState::Closing(bool result) {
    if (Engine::Text* round = _game->RoundNumber.Value().Get()) round->GetGameObject().SetActive(false);
    co_await Engine::Wait::Seconds(c_ClosingDelay);
    // "Finish" goes out ahead of the result, so the round number and question table are reset
    // before the level is reported as completed.
    _game->Game_State.SetValue("Finish");
    _game->OnLevelCompleted.Execute(result);
}

} // namespace Vellum::HyperCasualTemplate::Systems
