/*
 * Runs a level's fight as a chain of game states: spawn the fighters, walk them in, show the bars,
 * then play each round's strikes. Registering a level stores it and subscribes OnGameState, which
 * picks the step for each state. A strike only starts an animation; the damage follows when
 * AnimationStay reports "Attack". After a fixed wait the round hands control back by setting
 * "RoundComplete". OnSystemEnable must finish before a level registers, since the steps use _game
 * and _data unchecked.
 */
#include "game/fight/SCharacterControlls.h"

#include "common/App.h"
#include "common/extensions/RandomSource.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/reactive/Stream.h"
#include "engine/services/Preferences.h"
#include "game/fight/CharacterEffects.h"
#include "game/fight/FighterSkin.h"
#include "game/fight/RagdollStarter.h"
#include "game/managers/CData.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"
#include "game/managers/MGame.h"
#include "game/managers/StoredData.h"
#include "messaging/LogText.h"
#include "messaging/VellumLog.h"

#include <algorithm>
#include <cmath>

namespace Vellum::HyperCasualTemplate::Systems {

using Infos::CharactersInfo;
using Infos::LevelInfo;
using Utils::VellumLog;

namespace {
constexpr float c_PlayerYaw = 100.0f;
constexpr float c_EnemyYaw = -100.0f;
constexpr double c_BothRightGap = 2.0; // the opponent answers a double win this much later
constexpr double c_RoundCompleteAfter = 2.0;
constexpr double c_KikDelay = 0.3;
constexpr double c_KikLength = 1.0;
constexpr double c_WalkDelay = 1.0;
constexpr double c_MoveDelay = 1.0;

// The upper bound is exclusive, so Draw(0, 3) gives 0, 1 or 2 and can index a list of three
// directly.
int Draw(int min, int max) {
    return Quillon::Common::Extensions::SharedRandomSource().Range(min, max);
}

// The share of full health one hit took, as the bar loses it.
float BarShare(int hpBase, int damage) {
    // Keeps the division below away from zero: no damage takes nothing, and any damage against a
    // base of zero or less takes the whole bar.
    if (hpBase <= 0 || damage <= 0) return damage > 0 ? 1.0f : 0.0f;
    // The division is done in floats: 20 damage on a base of 80 gives 100 / 4 / 100 = 0.25.
    return 100.0f / (static_cast<float>(hpBase) / static_cast<float>(damage)) / 100.0f;
}

// Lands exactly on the target instead of stepping past it: from 0 to 1 in steps of 0.4 the values
// are 0.4, 0.8 and 1.
float Toward(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}
} // namespace

Engine::Awaitable<> SCharacterControlls::OnSystemEnable() {
    // A missing pool is only reported here; SpawnFighter then returns null and no fighter appears.
    _pool = Engine::SpawnPool::Find(Managers::MGame::PoolName);
    if (!_pool)
        VellumLog::LogErrorFormat("[SCharacterControlls] No object pool named \"{0}\"",
                                  std::string(Managers::MGame::PoolName));
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
    _data = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CData>();
}

void SCharacterControlls::OnSystemDisable() {
    // A level closed without "Finish" (a developer shortcut) must not leave its handler
    // behind for the next one.
    _lifetimeDisposables.Clear();
    // Drops the hit handler of a strike still under way, so a late "Attack" value deals no damage.
    _animationDisposables.Clear();
}

// Old subscriptions go first, or one state change would run its step twice. The level is stored
// before subscribing because OnGameState does nothing without it.
void SCharacterControlls::OnInfoRegistered(LevelInfo* info) {
    _lifetimeDisposables.Clear();
    _animationDisposables.Clear();
    _info = info;
    _lifetimeDisposables.Add(
        _game->Game_State.Subscribe([this](const std::string& state) { OnGameState(state); }));
}

// States not named here are ignored, among them "RoundComplete", which this class sets itself.
void SCharacterControlls::OnGameState(const std::string& state) {
    LevelInfo* info = _info.Get();
    if (!info) return;
    if (state == "SpawnPlayers") {
        SpawnPlayers();
    } else if (state == "EnterPlayersOnScene") {
        if (auto* first = firstCharacter.Get()) {
            WalkPlayerAnimation(first, 1);
            MovePlayer(&first->GetGameObject(), info->pointPosition1.Get());
        }
        if (auto* second = secondCharacter.Get()) {
            WalkPlayerAnimation(second, 1);
            MovePlayer(&second->GetGameObject(), info->pointPosition2.Get());
        }
    } else if (state == "ShowBarPanel") {
        _game->ShowBarPanel.Execute();
    } else if (state == "StartFight") {
        StartFight();
    } else if (state == "Finish") {
        // The movement started by MovePlayer is kept in the same collection, so it ends here
        // together with the state handler.
        _lifetimeDisposables.Clear();
    }
}

// Returns null when there is no pool, the pool yields no object, or the object has no
// CharactersInfo; callers must check. The yaw replaces the object's whole local rotation.
CharactersInfo* SCharacterControlls::SpawnFighter(const std::string& templateName, Infos::SpawnZoneInfo& zone,
                                                  float yaw) {
    Engine::SpawnPool* pool = _pool.Get();
    if (!pool) return nullptr;
    Engine::GameObject* object = pool->Spawn(templateName, zone.GetTransform().LocalPosition());
    if (!object) return nullptr;
    auto* fighter = object->GetComponent<CharactersInfo>();
    if (!fighter) {
        VellumLog::LogErrorFormat("[SCharacterControlls] The template \"{0}\" has no CharactersInfo",
                                  templateName);
        return nullptr;
    }
    object->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    return fighter;
}

// Draws the player's fighter first, because the opponent's choice depends on it. Health is written
// both to the fighter, where hpBase scales the bar, and to the level, whose number is the second
// half of the health label; the two must agree.
void SCharacterControlls::SpawnPlayers() {
    LevelInfo& info = *_info.Get();
    Infos::SpawnZoneInfo* zone1 = info.spawnPoint1.Get();
    Infos::SpawnZoneInfo* zone2 = info.spawnPoint2.Get();
    if (!zone1 || !zone2 || zone1->prefabNamesLow.empty()) {
        VellumLog::LogError("[SCharacterControlls] The level has no fighter to spawn for the player");
        return;
    }

    std::vector<std::string> names = zone1->prefabNamesLow;
    const std::size_t playerIndex = static_cast<std::size_t>(Draw(0, static_cast<int>(names.size())));
    const std::string playerTemplate = names[playerIndex];
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(playerIndex));

    CharactersInfo* first = SpawnFighter(playerTemplate, *zone1, c_PlayerYaw);
    firstCharacter = first;
    if (first) {
        first->GetGameObject().SetTag("Player");
        info.firstCharacterInfo = first;
        info.playerName = "You";
        // The stored value is outside input: a broken one falls back to the loaded stat.
        int health =
            Managers::StoredData::ReadInt(Engine::Preferences::Store(), Managers::StoredData::HealthKey)
                .value_or(_data->Health.Value());
        // value_or covers only a missing value, so a stored number below 1 is caught here. A
        // stored -5 with a loaded 100 gives 100; a loaded 0 gives 1, so the player never starts at
        // zero health.
        if (health < 1) health = std::max(1, _data->Health.Value());
        info.hpNumsPlayer = health;
        first->hpBase = health;
        first->HP = first->hpBase;
        first->isPlayer = true;
        Infos::FighterSkin::DressFor(first->GetGameObject(), true);
        if (auto* body = first->anim.Get()) body->GetTransform().SetLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f));
        if (auto* starter = first->GetGameObject().GetComponentInChildren<Infos::RagdollStarter>(true))
            starter->SetEnabled(true);
        if (first->isMigi)
            if (auto* chair = info.chair1.Get()) chair->SetActive(true);
    }

    // Works on a copy, so the level's own list stays whole. One entry with the player's template
    // is taken out, which keeps the fighters different as long as the list names it once.
    std::vector<std::string> enemies = zone2->prefabNamesLow;
    if (auto it = std::find(enemies.begin(), enemies.end(), playerTemplate); it != enemies.end())
        enemies.erase(it);
    if (enemies.empty()) {
        VellumLog::LogError("[SCharacterControlls] The level has no other fighter to spawn for the opponent");
        return;
    }
    // The last name of a list of two or more is never drawn.
    const int count = static_cast<int>(enemies.size());
    // With three names Draw(0, 2) gives index 0 or 1. A single name is taken without a draw.
    const std::size_t enemyIndex = static_cast<std::size_t>(count > 1 ? Draw(0, count - 1) : 0);
    const std::string enemyTemplate = enemies[enemyIndex];
    enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(enemyIndex));

    CharactersInfo* second = SpawnFighter(enemyTemplate, *zone2, c_EnemyYaw);
    secondCharacter = second;
    if (!second) return;
    second->GetGameObject().SetTag("Enemy");
    info.secondCharacterInfo = second;
    info.enemyName = second->nameCharacter;
    // Each hit on the opponent takes Attack, so four hits bring it down: with Attack 25 its health
    // goes 100, 75, 50, 25, 0.
    info.hpNumsEnemy = 4 * _data->Attack.Value();
    second->hpBase = 4 * _data->Attack.Value();
    second->HP = second->hpBase;
    second->isPlayer = false;
    Infos::FighterSkin::DressFor(second->GetGameObject(), false);
    // Set although it is the plain scale, because a reused fighter that last stood as the player
    // would still be mirrored.
    if (auto* body = second->anim.Get()) body->GetTransform().SetLocalScale(glm::vec3(1.0f));
    // Integer division drops the remainder: Health 103 gives a power of 25, and four such hits
    // leave 3 of 103.
    second->power = _data->Health.Value() / 4;
    if (auto* starter = second->GetGameObject().GetComponentInChildren<Infos::RagdollStarter>(true))
        starter->SetEnabled(true);
    if (second->isMigi)
        if (auto* chair = info.chair2.Get()) chair->SetActive(true);
}

// When both sides win the round, the player strikes at once, the opponent after 2 seconds, and the
// round completes after 4. Otherwise the one strike, if there is one, starts without a gap and the
// round completes after 2.
void SCharacterControlls::StartFight() {
    LevelInfo& info = *_info.Get();
    const double waitPlayerTime = info.playerWinRound && info.enemyWinRound ? c_BothRightGap : 0.0;
    if (info.playerWinRound) FightingSession(info.firstCharacterInfo.Get(), info.secondCharacterInfo.Get());
    if (info.enemyWinRound) StartRoutine(AnswerStrikeRoutine(waitPlayerTime));
    // Cleared for the next round. The routines started here do not read the flags; the wait was
    // worked out beforehand.
    info.playerWinRound = false;
    info.enemyWinRound = false;
    StartRoutine(RoundCompleteRoutine(waitPlayerTime + c_RoundCompleteAfter));
}

// The level and fighters are looked up after the wait because they may be gone by then. An
// opponent brought down by the player's strike in the meantime does not answer.
Engine::Routine SCharacterControlls::AnswerStrikeRoutine(double wait) {
    co_await Engine::Wait::Seconds(wait);
    LevelInfo* info = _info.Get();
    if (!info) co_return;
    CharactersInfo* enemy = info->secondCharacterInfo.Get();
    if (enemy && enemy->isLive) FightingSession(enemy, info->firstCharacterInfo.Get());
}

Engine::Routine SCharacterControlls::RoundCompleteRoutine(double wait) {
    co_await Engine::Wait::Seconds(wait);
    _game->Game_State.SetValue("RoundComplete");
}

// Starts one strike and waits for its hit. Clearing the earlier handler matters in a double win:
// otherwise the second strike's "Attack" value would also hit the first strike's defender. The
// blocker is reopened so that this strike can deal its damage once.
void SCharacterControlls::FightingSession(CharactersInfo* player1, CharactersInfo* player2) {
    if (!player1 || !player2) return;
    blockerDoubleAttack = false;
    _animationDisposables.Clear();
    player1->Attack();
    VellumLog::Log(player1->GetGameObject().Name() + " ATTACK");
    // The handler keeps references rather than raw pointers and looks them up at the hit, since a
    // fighter may be gone by then.
    Engine::Ref<CharactersInfo> attacker(player1), defender(player2);
    _animationDisposables.Add(
        _game->AnimationStay.Subscribe([this, attacker, defender](const std::string& value) {
            if (value != "Attack") return;
            CharactersInfo* a = attacker.Get();
            CharactersInfo* d = defender.Get();
            if (a && d) OnHit(a, d);
        }));
}

// Damage is applied first because the remaining health chooses between dying and flinching. If
// "Attack" is reported again within one strike, the blocker holds back only the damage; the
// reaction plays again.
void SCharacterControlls::OnHit(CharactersInfo* player1, CharactersInfo* player2) {
    ApplyDamage(player1, player2);
    if (player2->HP <= 0) {
        if (auto* effects = player2->GetGameObject().GetComponentInChildren<Infos::CharacterEffects>(true))
            effects->ShowStars();
        player2->Die();
        player2->isLive = false;
    } else {
        player2->Damaged();
    }
    blockerDoubleAttack = true;
}

// The defender's tag chooses the bar and labels, and a fighter with neither tag loses nothing. The
// order matters: the damage label shows the full hit, then health is raised to zero if it fell
// below, and only then are the health label and the log record written.
void SCharacterControlls::ApplyDamage(CharactersInfo* attacking, CharactersInfo* defending) {
    if (!blockerDoubleAttack) {
        blockerDoubleAttack = true;
        VellumLog::Log("Applay Damag");
        LevelInfo* level = _game->CurrentLevel.Value().Get();
        Infos::BarPanelInfo* panel = _game->BarPanel.Value().Get();
        const bool toPlayer = defending->GetGameObject().CompareTag("Player");
        const bool toEnemy = !toPlayer && defending->GetGameObject().CompareTag("Enemy");
        if (toPlayer || toEnemy) {
            // The opponent hits with its own power, set at spawn; the player's hits use the loaded
            // Attack value instead of a power on the fighter.
            int d = toPlayer ? attacking->power : _data->Attack.Value();
            if (level && level->afterFatallity) {
                // A finishing blow counts as exactly the health left, so at 40 health the label,
                // the bar and the log all get 40.
                d = defending->HP;
                defending->HP = 0;
            } else {
                defending->HP -= d;
            }
            if (panel) {
                Engine::Image* bar = (toPlayer ? panel->playerBarImage : panel->enemyBarImage).Get();
                // The bar is lowered from its present fill, not recomputed from health: a hit of
                // 25 on a base of 100 takes it from 1 to 0.75.
                if (bar) bar->SetFillAmount(bar->FillAmount() - BarShare(defending->hpBase, d));
                if (auto* label = (toPlayer ? panel->playerDamage : panel->enemyDamage).Get())
                    label->SetText(Utils::Format("-{0}", d));
            }
            // A hit of 25 at 10 health shows "-25", while the remaining -15 becomes 0 before it is
            // displayed or logged.
            if (defending->HP < 0) defending->HP = 0;
            _game->ShowDamageInBarPanel.Execute(toPlayer);
            if (panel)
                if (auto* label = (toPlayer ? panel->hpNumsPlayer : panel->hpNumsEnemy).Get())
                    label->SetText(
                        Utils::Format("{0}/{1}", defending->HP,
                                      level ? (toPlayer ? level->hpNumsPlayer : level->hpNumsEnemy) : 0));
            // For observers outside the fight; nothing here depends on anyone listening.
            if (auto log = Quillon::Common::App::Common().Resolve<Managers::CFightLog>())
                log->Hit.Execute(Managers::HitRecord{attacking->GetGameObject().Tag(), d, defending->HP,
                                                     defending->hpBase});
        }
    }
    // Stands outside the blocker, so the spectators react on each call, even when no damage was
    // dealt.
    StartRoutine(SpectatorsRoutine());
}

// The spectators' action switches on 0.3 seconds after the hit and back to "Idle" at 1.3 seconds.
Engine::Routine SCharacterControlls::SpectatorsRoutine() {
    co_await Engine::Wait::Seconds(c_KikDelay);
    _game->KikAction.SetValue("Kik");
    co_await Engine::Wait::Seconds(c_KikLength);
    _game->KikAction.SetValue("Idle");
}

void SCharacterControlls::WalkPlayerAnimation(CharactersInfo* player, float timeWalk) {
    StartRoutine(WalkRoutine(player, timeWalk));
}

// The fighter is held by reference and looked up after each wait, so one removed meanwhile is
// skipped. With timeWalk 1 the walk is faded in at 1 second and out at 2.
Engine::Routine SCharacterControlls::WalkRoutine(Engine::Ref<CharactersInfo> player, float timeWalk) {
    // Equal to c_MoveDelay, the delay MovePlayer puts on the movement; change the two together or
    // the walk and the motion drift apart.
    co_await Engine::Wait::Seconds(c_WalkDelay);
    if (auto* p = player.Get()) p->CrossFadeTo("Walk", 0.3);
    co_await Engine::Wait::Seconds(timeWalk);
    if (auto* p = player.Get()) p->CrossFadeTo(p->isMigi ? "Up" : "Idle", 0.2);
}

// Moves at one unit per second on each axis separately, so from (0, 0, 0) to (2, 0, 1) z arrives
// after one second and x after two. Both positions are local, so fighter and mark need parents
// that share a frame.
void SCharacterControlls::MovePlayer(Engine::GameObject* player, Engine::GameObject* targetPos) {
    if (!player || !targetPos) return;
    Engine::Ref<Engine::GameObject> mover(player), target(targetPos);
    // Arriving does not end the subscription: it goes on holding the fighter on the mark until the
    // collection is cleared. stopMovingCharacters is read on each update, so setting it pauses the
    // movement and clearing it resumes it.
    _lifetimeDisposables.Add(Engine::Rx::EveryFixedUpdate()
                                 .Delay(c_MoveDelay)
                                 .Where([this](const long&) { return !stopMovingCharacters; })
                                 .Subscribe([mover, target](long) {
                                     Engine::GameObject* m = mover.Get();
                                     Engine::GameObject* t = target.Get();
                                     if (!m || !t) return;
                                     const float step = static_cast<float>(Engine::Time::DeltaTime());
                                     const glm::vec3 from = m->GetTransform().LocalPosition();
                                     const glm::vec3 to = t->GetTransform().LocalPosition();
                                     m->GetTransform().SetLocalPosition(
                                         glm::vec3(Toward(from.x, to.x, step), Toward(from.y, to.y, step),
                                                   Toward(from.z, to.z, step)));
                                 }));
}

void SCharacterControlls::Describe(Engine::TypeBuilder<SCharacterControlls>& t) {
    // Exposes by name the switch that pauses MovePlayer's updates.
    t.Field("stopMovingCharacters", &SCharacterControlls::stopMovingCharacters);
}

} // namespace Vellum::HyperCasualTemplate::Systems
