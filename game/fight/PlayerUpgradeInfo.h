#pragma once

#include "common/BaseInfo.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// The fight's two perk offers, more attack and more health, each with a blue view (the player
// can afford it) and a gray one (too expensive). The buy buttons sit on the blue views.
class PlayerUpgradeInfo : public Quillon::Common::BaseInfo<PlayerUpgradeInfo> {
public:
    Engine::Ref<Engine::GameObject> AttackBluePerk;
    Engine::Ref<Engine::GameObject> HealthBluePerk;
    Engine::Ref<Engine::GameObject> AttackGrayPerk;
    Engine::Ref<Engine::GameObject> HealthGrayPerk;

    Engine::Ref<Engine::Text>& PriceAttackTextBlue() { return priceAttackTextBlue; }
    Engine::Ref<Engine::Text>& PriceHealthTextBlue() { return priceHealthTextBlue; }
    Engine::Ref<Engine::Text>& RewardAttackTextBlue() { return rewardAttackTextBlue; }
    Engine::Ref<Engine::Text>& RewardHealthTextBlue() { return rewardHealthTextBlue; }
    Engine::Ref<Engine::Text>& PriceAttackTextGray() { return priceAttackTextGray; }
    Engine::Ref<Engine::Text>& PriceHealthTextGray() { return priceHealthTextGray; }
    Engine::Ref<Engine::Text>& RewardAttackTextGray() { return rewardAttackTextGray; }
    Engine::Ref<Engine::Text>& RewardHealthTextGray() { return rewardHealthTextGray; }
    Engine::Ref<Engine::Button>& ButtonUpgradeAttack() { return buttonUpgradeAttack; }
    Engine::Ref<Engine::Button>& ButtonUpgradeHealth() { return buttonUpgradeHealth; }

    // Both offers as affordable.
    void ShowBluePerk();
    // Both offers as too expensive.
    void ShowGrayPerk();

    // The two button subscriptions of the upgrade system.
    Engine::SubscriptionBag _clickLifetime;

    static void Describe(Engine::TypeBuilder<PlayerUpgradeInfo>& t);

private:
    Engine::Ref<Engine::Text> priceAttackTextBlue;
    Engine::Ref<Engine::Text> priceHealthTextBlue;
    Engine::Ref<Engine::Text> rewardAttackTextBlue;
    Engine::Ref<Engine::Text> rewardHealthTextBlue;
    Engine::Ref<Engine::Text> priceAttackTextGray;
    Engine::Ref<Engine::Text> priceHealthTextGray;
    Engine::Ref<Engine::Text> rewardAttackTextGray;
    Engine::Ref<Engine::Text> rewardHealthTextGray;
    Engine::Ref<Engine::Button> buttonUpgradeAttack;
    Engine::Ref<Engine::Button> buttonUpgradeHealth;
};

} // namespace Vellum::HyperCasualTemplate::Infos
