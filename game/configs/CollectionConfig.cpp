/*
 * Looks up the price of the next skin and names the config fields that content can set.
 */
#include "game/configs/CollectionConfig.h"

#include "engine/data/TypeRegistry.h"

#include <algorithm>

namespace Vellum::HyperCasualTemplate::Configs {

int CollectionConfig::GetSkinItemPrice(int unlockedSkinItemsNumber) const {
    // Must come first: with no prices, last would be -1 and the clamp range invalid.
    if (skinPrices.empty()) return 0;
    const int last = static_cast<int>(skinPrices.size()) - 1;
    // With prices {10, 20, 30}, counts -1, 1 and 5 give 10, 20 and 30.
    return skinPrices[static_cast<std::size_t>(std::clamp(unlockedSkinItemsNumber, 0, last))];
}

void CollectionConfig::Describe(Engine::TypeBuilder<CollectionConfig>& t) {
    t.Field("skinItemConfigs", &CollectionConfig::skinItemConfigs)
        .Field("skinPrices", &CollectionConfig::skinPrices);
}

} // namespace Vellum::HyperCasualTemplate::Configs
