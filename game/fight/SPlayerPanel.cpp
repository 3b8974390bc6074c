/*
 * Connects each registered stats panel to the player data and the upgrade flags, with one bag of
 * subscriptions per panel. Two helpers build the subscriptions from pointers to the panel's
 * accessors, so attack and health share their code. The handlers look the panel up at each call
 * and pass over one that has gone. The managers are used unchecked, so enabling has to finish
 * before a panel registers.
 */
#include "game/fight/SPlayerPanel.h"

#include "common/App.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Systems {

using Infos::PlayerPanelInfo;
using Quillon::Common::App;

namespace {
using LabelOf = Engine::Ref<Engine::Text>& (PlayerPanelInfo::*)();
using EffectOf = Engine::Ref<Engine::GameObject>& (PlayerPanelInfo::*)();

Engine::Subscription ShowStat(const Engine::ObservableValue<int>& stat, Engine::Ref<PlayerPanelInfo> panel,
                              LabelOf label) {
    return stat.Subscribe([panel, label](int value) {
        if (auto* p = panel.Get())
            if (auto* text = (p->*label)().Get()) text->SetText(std::to_string(value));
    });
}

// A raised flag restarts the effect (hidden and shown again) and is cleared at once.
Engine::Subscription PlayEffectOnFlag(Engine::ObservableValue<bool>& flag, Engine::Ref<PlayerPanelInfo> panel,
                                      EffectOf effect) {
    // The flag is captured by reference and must outlive the subscription; it belongs to the game
    // manager, which _game holds.
    return flag.Subscribe([&flag, panel, effect](bool raised) {
        if (!raised) return;
        if (auto* p = panel.Get())
            if (auto* object = (p->*effect)().Get()) {
                object->SetActive(false);
                object->SetActive(true);
            }
        // Cleared even when the panel or its effect is missing, so the next purchase raises it
        // from false again. The handler ignores the false value this writes.
        flag.SetValue(false);
    });
}
} // namespace

Engine::Awaitable<> SPlayerPanel::OnSystemEnable() {
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    _data = co_await App::Common().ResolveAsync<Managers::CData>();
    _config = co_await App::Common().ResolveAsync<Managers::CConfig>();
}

void SPlayerPanel::OnInfoRegistered(PlayerPanelInfo* info) {
    // The subscriptions end with this system's enabled period or when the panel leaves.
    Engine::Ref<PlayerPanelInfo> panel(info);
    Engine::SubscriptionBag& bag = _panels[info];
    bag.Clear();
    bag.Add(ShowStat(_data->Attack, panel, &PlayerPanelInfo::Attack));
    bag.Add(ShowStat(_data->Health, panel, &PlayerPanelInfo::Health));
    bag.Add(PlayEffectOnFlag(_game->UpgradeAttackButton, panel, &PlayerPanelInfo::EffectUpgradeAttak));
    bag.Add(PlayEffectOnFlag(_game->UpgradeHealthButton, panel, &PlayerPanelInfo::EffectUpgradeHealth));
}

void SPlayerPanel::OnInfoRemoved(PlayerPanelInfo* info) {
    _panels.erase(info);
}

void SPlayerPanel::OnSystemDisable() {
    _panels.clear();
}

} // namespace Vellum::HyperCasualTemplate::Systems
