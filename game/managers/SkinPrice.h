#pragma once

#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"

#include <cstddef>

namespace Vellum::HyperCasualTemplate::Managers {

// The price of a collection page's next skin: the page's price for the number of its skins
// already unlocked. 0 for a page the configuration or the collection does not have.
inline int NextSkinPrice(const CConfig& config, const CCollection& collection, int pageNum) {
    const auto& pages = config.CollectionPages();
    if (pageNum < 0 || pageNum >= static_cast<int>(pages.size()) ||
        pageNum >= static_cast<int>(collection.Items.size()))
        return 0;
    int unlocked = 0;
    for (const auto& item : *collection.Items[static_cast<std::size_t>(pageNum)])
        if (item->IsUnlocked) ++unlocked;
    return pages[static_cast<std::size_t>(pageNum)]->GetSkinItemPrice(unlocked);
}

} // namespace Vellum::HyperCasualTemplate::Managers
