#pragma once

#include "common/BaseSystem.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/fight/LevelInfo.h"

#include <memory>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// The round banner: shows "ROUND n" (or "FINAL ROUND") at the start of every round, then leaves
// the round in the top panel's label.
class Informer : public Quillon::Common::BaseSystem<Infos::LevelInfo> {
public:
    // The round being played in this level; 0 before the first.
    int roundNumber = 0;
    // A label with its own animator holding "RoundNumber" and "RoundNumberFinish".
    Engine::Ref<Engine::Text> textNum;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CConfig> _config;

    Engine::Awaitable<> OnSystemEnable() override;
    void OnInfoRegistered(Infos::LevelInfo* info) override;

    void UpRoundNumber();
    void ResetRoundNumber();
    void ShowInfoRound();
    void HideInfoRound();

    static void Describe(Engine::TypeBuilder<Informer>& t);

private:
    Engine::Routine Banner();
    bool IsFinalRound() const;
    void SwitchBanner(const char* state);

    Engine::RoutineHandle _banner;
};

} // namespace Vellum::HyperCasualTemplate::Systems
