/*
 * Computes upgrade values from the configured lines and binds their JSON field.
 */
#include "game/configs/UpgradesConfig.h"

#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Configs {

float UpgradesConfig::GetGunFireRate(int id, int level) const {
    if (id < 0 || id >= static_cast<int>(upgrades.size())) return 0;
    const GunUpgrade& upgrade = upgrades[static_cast<std::size_t>(id)];
    // Linear in the level, with no cap: base 2 and step 0.5 give 3.5 at level 3.
    return upgrade.baseValue + upgrade.upgradeStep * static_cast<float>(level);
}

void UpgradesConfig::Describe(Engine::TypeBuilder<UpgradesConfig>& t) {
    t.Field("upgrades", &UpgradesConfig::upgrades);
}

} // namespace Vellum::HyperCasualTemplate::Configs
