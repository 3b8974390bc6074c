/*
 * Sells one upgrade level by level. Init drops the old subscriptions, and Start loads the price
 * list, makes room for the stored level and follows clicks and money. A purchase passes through
 * Buy, which charges, then OnBuy, which raises the level, and UpdateView, which shows the next
 * price or the max marker. The level held is also the index of the next price, and a level past
 * the last price means the upgrade is sold out.
 */
#include "game/screens/UpgradeButton.h"

#include "common/App.h"
#include "engine/core/GameObject.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/TypeRegistry.h"
#include "game/managers/SaturatingMath.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;

Engine::Awaitable<> UpgradeButton::Init(int id) {
    _currentDisposable.Clear();
    return Start(this, id);
}

Engine::Awaitable<> UpgradeButton::Start(UpgradeButton* self, int id) {
    self->_data = co_await App::Common().ResolveAsync<Managers::CData>();
    self->_config = co_await App::Common().ResolveAsync<Managers::CConfig>();
    self->_id = id;
    const auto& upgrades = self->_config->Upgrades().upgrades;
    self->_prices = id >= 0 && static_cast<std::size_t>(id) < upgrades.size()
                        ? upgrades[static_cast<std::size_t>(id)].upgradePrices
                        : std::vector<int>{};
    // The stored list may be shorter than the config (a save from before an upgrade existed).
    auto& levels = *self->_data->UpgradeLevels;
    // For id 2 with one stored level this adds two zeros, so that index 2 exists and OnBuy can set
    // it.
    while (id >= 0 && levels.Count() <= static_cast<std::size_t>(id))
        levels.Add(0);
    if (auto* button = self->buyButton.Get())
        self->_currentDisposable.Add(button->OnClick().Subscribe([self] { self->Buy(); }));
    // Comes before the money subscription so that _max is already set for a finished upgrade and
    // OnMoneyChanged returns at once.
    self->UpdateView();
    self->_currentDisposable.Add(
        self->_data->Money.Subscribe([self](int money) { self->OnMoneyChanged(money); }));
}

int UpgradeButton::Level() const {
    if (!_data || _id < 0 || static_cast<std::size_t>(_id) >= _data->UpgradeLevels->Count()) return 0;
    return (*_data->UpgradeLevels)[static_cast<std::size_t>(_id)];
}

void UpgradeButton::Buy() {
    const int level = Level();
    // Clicks only reach here while affordable; a level past the prices has nothing to sell.
    if (_max || level < 0 || level >= static_cast<int>(_prices.size())) return;
    // With prices {100, 250}, level 0 pays 100, level 1 pays 250 and level 2 has nothing left to
    // buy.
    const int cost = _prices[static_cast<std::size_t>(level)];
    if (_data->Money.Value() < cost) return;
    // Setting the money runs OnMoneyChanged while the old level still stands; UpdateView in OnBuy
    // repeats the check against the next price. With those prices and 300 money at level 0, 200 is
    // left: enough for 100 but not for 250, so the button ends up disabled.
    _data->Money.SetValue(Managers::SaturatingSub(_data->Money.Value(), cost));
    OnBuy();
}

void UpgradeButton::OnBuy() {
    auto& levels = *_data->UpgradeLevels;
    levels.Set(static_cast<std::size_t>(_id), Level() + 1);
    // Runs after the level is stored, so listeners read the new one.
    _data->OnUpgrade.Execute();
    UpdateView();
}

void UpgradeButton::UpdateView() {
    const int level = Level();
    if (auto* label = levelLabel.Get())
        label->SetText(Engine::LocalizationService::Main().GetTranslation("MENU_UPGRADE_LEVEL") +
                       std::to_string(level + 1));
    auto* buyObject = buyButton ? &buyButton->GetGameObject() : nullptr;
    if (level >= 0 && level < static_cast<int>(_prices.size())) {
        if (auto* marker = maxButton.Get()) marker->SetActive(false);
        if (buyObject) buyObject->SetActive(true);
        if (auto* text = price.Get()) text->SetText(std::to_string(_prices[static_cast<std::size_t>(level)]));
        OnMoneyChanged(_data->Money.Value());
    } else {
        _max = true;
        if (auto* marker = maxButton.Get()) marker->SetActive(true);
        if (buyObject) buyObject->SetActive(false);
    }
}

void UpgradeButton::OnMoneyChanged(int currentMoney) {
    if (_max) return;
    const int level = Level();
    if (level < 0 || level >= static_cast<int>(_prices.size())) return;
    if (auto* button = buyButton.Get())
        button->SetInteractable(currentMoney >= _prices[static_cast<std::size_t>(level)]);
}

void UpgradeButton::Describe(Engine::TypeBuilder<UpgradeButton>& t) {
    t.Field("buyButton", &UpgradeButton::buyButton)
        .Field("maxButton", &UpgradeButton::maxButton)
        .Field("price", &UpgradeButton::price)
        .Field("levelLabel", &UpgradeButton::levelLabel);
}

} // namespace Vellum::HyperCasualTemplate::Gui
