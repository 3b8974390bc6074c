#pragma once

#include "common/BaseSystem.h"
#include "game/fight/PlayerUpgradeInfo.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CData;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// Shows the perk offers as affordable or not and buys an upgrade when a buy button is pressed:
// the core config's price in money for its fixed gain of attack or health. Raises the matching
// CGame flag so the stats panel plays its effect.
class SPlayerUpgradeSystem : public Quillon::Common::BaseSystem<Infos::PlayerUpgradeInfo> {
public:
    Engine::Awaitable<> OnSystemEnable() override;
    void OnInfoRegistered(Infos::PlayerUpgradeInfo* info) override;

    void BuyAttack(Infos::PlayerUpgradeInfo& info);
    void BuyHealth(Infos::PlayerUpgradeInfo& info);

private:
    void ShowOffers(Infos::PlayerUpgradeInfo& info) const;

    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CConfig> _config;
};

} // namespace Vellum::HyperCasualTemplate::Systems
