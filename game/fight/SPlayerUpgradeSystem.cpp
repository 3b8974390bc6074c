/*
 * Fills a registered offer with the configured price and gains, picks its affordable or
 * unaffordable look and hooks up the two buy buttons. A press checks the money again, applies the
 * purchase and redraws the offer from what is left. The managers are resolved on enabling and used
 * unchecked afterwards, so an offer has to register later than that.
 */
#include "game/fight/SPlayerUpgradeSystem.h"

#include "common/App.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/SaturatingMath.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Systems {

using Quillon::Common::App;

namespace {
void Write(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (auto* l = label.Get()) l->SetText(text);
}

// One purchase: the flag first, so the stats panel sees it before the numbers move.
void Buy(Engine::ObservableValue<bool>& flag, Engine::ObservableValue<int>& stat, int gain,
         Engine::ObservableValue<int>& money, int price) {
    flag.SetValue(true);
    // With a stat of 10, a gain of 2, money 120 and a price of 50, the stat becomes 12 and the
    // money 70.
    stat.SetValue(Managers::SaturatingAdd(stat.Value(), gain));
    money.SetValue(Managers::SaturatingSub(money.Value(), price));
}
} // namespace

Engine::Awaitable<> SPlayerUpgradeSystem::OnSystemEnable() {
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    _data = co_await App::Common().ResolveAsync<Managers::CData>();
    _config = co_await App::Common().ResolveAsync<Managers::CConfig>();
}

void SPlayerUpgradeSystem::OnInfoRegistered(Infos::PlayerUpgradeInfo* info) {
    // Handlers from an earlier registration go first; otherwise one press would buy twice.
    info->_clickLifetime.Clear();
    ShowOffers(*info);
    const auto& core = _config->Core();
    const std::string price = std::to_string(core.minPriceForBuyPerk);
    const std::string attackGain = "+" + std::to_string(core.upgradeAttackValue);
    const std::string healthGain = "+" + std::to_string(core.upgradeHealthValue);
    Write(info->PriceAttackTextBlue(), price);
    Write(info->PriceHealthTextBlue(), price);
    Write(info->PriceAttackTextGray(), price);
    Write(info->PriceHealthTextGray(), price);
    Write(info->RewardAttackTextBlue(), attackGain);
    Write(info->RewardAttackTextGray(), attackGain);
    Write(info->RewardHealthTextBlue(), healthGain);
    Write(info->RewardHealthTextGray(), healthGain);

    // The subscriptions live with the offer, which may outlive this system's enabled period.
    Engine::Ref<SPlayerUpgradeSystem> self(this);
    // Both references are tested at the press, since either object may be gone by then.
    Engine::Ref<Infos::PlayerUpgradeInfo> offer(info);
    if (auto* button = info->ButtonUpgradeAttack().Get())
        info->_clickLifetime.Add(button->OnClick().Subscribe([self, offer] {
            if (self && offer) self->BuyAttack(*offer.Get());
        }));
    if (auto* button = info->ButtonUpgradeHealth().Get())
        info->_clickLifetime.Add(button->OnClick().Subscribe([self, offer] {
            if (self && offer) self->BuyHealth(*offer.Get());
        }));
}

void SPlayerUpgradeSystem::BuyAttack(Infos::PlayerUpgradeInfo& info) {
    const auto& core = _config->Core();
    // A click the money does not cover (the views went stale) buys nothing.
    if (_data->Money.Value() >= core.minPriceForBuyPerk)
        Buy(_game->UpgradeAttackButton, _data->Attack, core.upgradeAttackValue, _data->Money,
            core.minPriceForBuyPerk);
    // Redrawn whether or not anything was bought. From 120 money at a price of 50, the second
    // purchase leaves 20 and the offer turns gray.
    ShowOffers(info);
}

// Follows the same steps as BuyAttack and spends the same money, so buying one upgrade can put the
// other out of reach.
void SPlayerUpgradeSystem::BuyHealth(Infos::PlayerUpgradeInfo& info) {
    const auto& core = _config->Core();
    if (_data->Money.Value() >= core.minPriceForBuyPerk)
        Buy(_game->UpgradeHealthButton, _data->Health, core.upgradeHealthValue, _data->Money,
            core.minPriceForBuyPerk);
    ShowOffers(info);
}

void SPlayerUpgradeSystem::ShowOffers(Infos::PlayerUpgradeInfo& info) const {
    // Money equal to the price still counts as affordable. This has to agree with the >= test in
    // BuyAttack and BuyHealth, or a blue offer would refuse its purchase.
    if (_data->Money.Value() < _config->Core().minPriceForBuyPerk)
        info.ShowGrayPerk();
    else
        info.ShowBluePerk();
}

} // namespace Vellum::HyperCasualTemplate::Systems
