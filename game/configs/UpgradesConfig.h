#pragma once

#include "game/configs/ObjectFieldTraits.h"

#include <tuple>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

// One upgrade line: its value at level 0, what each level adds, and the price of each level.
struct GunUpgrade {
    float baseValue = 0;
    float upgradeStep = 0;
    std::vector<int> upgradePrices;

    static auto Members() {
        return std::make_tuple(Member<GunUpgrade>("baseValue", &GunUpgrade::baseValue),
                               Member<GunUpgrade>("upgradeStep", &GunUpgrade::upgradeStep),
                               Member<GunUpgrade>("upgradePrices", &GunUpgrade::upgradePrices));
    }
    friend bool operator==(const GunUpgrade&, const GunUpgrade&) = default;
};

struct UpgradesConfig {
    std::vector<GunUpgrade> upgrades;

    // baseValue + upgradeStep x level of upgrade `id`; 0 for an id that is not configured.
    float GetGunFireRate(int id, int level) const;

    static void Describe(Engine::TypeBuilder<UpgradesConfig>& t);
};

} // namespace Vellum::HyperCasualTemplate::Configs

template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::GunUpgrade>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::GunUpgrade> {
    static std::string Kind() { return "GunUpgrade"; }
};
