/*
 * Switches the two perk offers between their blue and gray views and lists the panel's fields for
 * the type builder. Both offers change together: each Show method hides one colour's pair before
 * showing the other, so attack and health end up in the same colour.
 */
#include "game/fight/PlayerUpgradeInfo.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiFieldTraits.h"

namespace Vellum::HyperCasualTemplate::Infos {

namespace {
// A view that is not assigned is skipped, so a panel lacking one still switches the rest.
void Show(const Engine::Ref<Engine::GameObject>& view, bool shown) {
    if (auto* object = view.Get()) object->SetActive(shown);
}
} // namespace

void PlayerUpgradeInfo::ShowBluePerk() {
    // Hiding comes first so that the blue and gray views of an offer are not active together.
    Show(AttackGrayPerk, false);
    Show(HealthGrayPerk, false);
    Show(AttackBluePerk, true);
    Show(HealthBluePerk, true);
}

void PlayerUpgradeInfo::ShowGrayPerk() {
    Show(AttackBluePerk, false);
    Show(HealthBluePerk, false);
    Show(AttackGrayPerk, true);
    Show(HealthGrayPerk, true);
}

void PlayerUpgradeInfo::Describe(Engine::TypeBuilder<PlayerUpgradeInfo>& t) {
    // Blue and gray labels are separate objects, so each text has an entry per colour, while the
    // two buttons have one entry each.
    t.Field("AttackBluePerk", &PlayerUpgradeInfo::AttackBluePerk)
        .Field("HealthBluePerk", &PlayerUpgradeInfo::HealthBluePerk)
        .Field("AttackGrayPerk", &PlayerUpgradeInfo::AttackGrayPerk)
        .Field("HealthGrayPerk", &PlayerUpgradeInfo::HealthGrayPerk)
        .Field("priceAttackTextBlue", &PlayerUpgradeInfo::priceAttackTextBlue)
        .Field("priceHealthTextBlue", &PlayerUpgradeInfo::priceHealthTextBlue)
        .Field("rewardAttackTextBlue", &PlayerUpgradeInfo::rewardAttackTextBlue)
        .Field("rewardHealthTextBlue", &PlayerUpgradeInfo::rewardHealthTextBlue)
        .Field("priceAttackTextGray", &PlayerUpgradeInfo::priceAttackTextGray)
        .Field("priceHealthTextGray", &PlayerUpgradeInfo::priceHealthTextGray)
        .Field("rewardAttackTextGray", &PlayerUpgradeInfo::rewardAttackTextGray)
        .Field("rewardHealthTextGray", &PlayerUpgradeInfo::rewardHealthTextGray)
        .Field("buttonUpgradeAttack", &PlayerUpgradeInfo::buttonUpgradeAttack)
        .Field("buttonUpgradeHealth", &PlayerUpgradeInfo::buttonUpgradeHealth);
}

} // namespace Vellum::HyperCasualTemplate::Infos
