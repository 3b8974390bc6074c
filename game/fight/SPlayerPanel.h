#pragma once

#include "common/BaseSystem.h"
#include "game/fight/PlayerPanelInfo.h"

#include <map>
#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CData;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// Keeps the stats panel's attack and health labels in step with the player data and replays
// a stat's effect once for each upgrade flag raised on CGame, clearing the flag.
class SPlayerPanel : public Quillon::Common::BaseSystem<Infos::PlayerPanelInfo> {
public:
    Engine::Awaitable<> OnSystemEnable() override;
    void OnInfoRegistered(Infos::PlayerPanelInfo* info) override;
    void OnInfoRemoved(Infos::PlayerPanelInfo* info) override;
    void OnSystemDisable() override;

private:
    // Each panel's subscriptions, dropped when it leaves: a panel hidden and shown again during
    // a level is followed once, so one purchase replays its effect once.
    std::map<const Infos::PlayerPanelInfo*, Engine::SubscriptionBag> _panels;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CConfig> _config;
};

} // namespace Vellum::HyperCasualTemplate::Systems
