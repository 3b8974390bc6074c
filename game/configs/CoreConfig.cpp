/*
 * Binds the JSON fields of a core config asset to the members of CoreConfig.
 */
#include "game/configs/CoreConfig.h"

#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Configs {

void CoreConfig::Describe(Engine::TypeBuilder<CoreConfig>& t) {
    // The strings are the keys written in the assets, so changing one breaks existing files while
    // the code still compiles. A new member must be added here too, or no asset can set it.
    t.Field("cyclingLevel", &CoreConfig::cyclingLevel)
        .Field("levels", &CoreConfig::levels)
        .Field("levelRewards", &CoreConfig::levelRewards)
        .Field("continueButtonDelayTime", &CoreConfig::continueButtonDelayTime)
        .Field("tutorialTapCount", &CoreConfig::tutorialTapCount)
        .Field("rateUsFrequency", &CoreConfig::rateUsFrequency)
        .Field("timeSession", &CoreConfig::timeSession)
        .Field("roundCount", &CoreConfig::roundCount)
        .Field("minPriceForBuyPerk", &CoreConfig::minPriceForBuyPerk)
        .Field("upgradeAttackValue", &CoreConfig::upgradeAttackValue)
        .Field("upgradeHealthValue", &CoreConfig::upgradeHealthValue)
        .Field("attackBase", &CoreConfig::attackBase)
        .Field("healthBase", &CoreConfig::healthBase);
}

} // namespace Vellum::HyperCasualTemplate::Configs
