#pragma once

#include "common/BaseSystem.h"
#include "engine/services/ObjectPool.h"
#include "game/fight/CharactersInfo.h"
#include "game/fight/LevelInfo.h"

#include <memory>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CData;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// The two fighters of a level: spawns them from the pool, walks them to their marks and,
// after each quiz round, lets the side or sides that answered right strike. A strike deals
// its damage when the attack clip reaches its impact (CGame.AnimationStay becomes "Attack").
class SCharacterControlls : public Quillon::Common::BaseSystem<Infos::CharactersInfo, Infos::LevelInfo> {
public:
    Engine::Ref<Engine::SpawnPool> _pool;
    bool stopMovingCharacters = false;
    Engine::SubscriptionBag _lifetimeDisposables;
    Engine::SubscriptionBag _animationDisposables;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CData> _data;
    Engine::Ref<Infos::CharactersInfo> firstCharacter;
    Engine::Ref<Infos::CharactersInfo> secondCharacter;
    bool blockerDoubleAttack = false;

    Engine::Awaitable<> OnSystemEnable() override;
    void OnSystemDisable() override;
    void OnInfoRegistered(Infos::LevelInfo* info) override;
    using BaseSystem::OnInfoRegistered;

    void FightingSession(Infos::CharactersInfo* player1, Infos::CharactersInfo* player2);
    void ApplyDamage(Infos::CharactersInfo* attacking, Infos::CharactersInfo* defending);
    void WalkPlayerAnimation(Infos::CharactersInfo* player, float timeWalk);
    void MovePlayer(Engine::GameObject* player, Engine::GameObject* targetPos);

    static void Describe(Engine::TypeBuilder<SCharacterControlls>& t);

private:
    void OnGameState(const std::string& state);
    void SpawnPlayers();
    void StartFight();
    Infos::CharactersInfo* SpawnFighter(const std::string& templateName, Infos::SpawnZoneInfo& zone,
                                        float yaw);
    Engine::Routine AnswerStrikeRoutine(double wait);
    Engine::Routine RoundCompleteRoutine(double wait);
    Engine::Routine SpectatorsRoutine();
    Engine::Routine WalkRoutine(Engine::Ref<Infos::CharactersInfo> player, float timeWalk);
    void OnHit(Infos::CharactersInfo* player1, Infos::CharactersInfo* player2);

    Engine::Ref<Infos::LevelInfo> _info;
};

} // namespace Vellum::HyperCasualTemplate::Systems
