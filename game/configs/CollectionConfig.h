#pragma once

#include "engine/ui/UiFieldTraits.h"
#include "game/configs/ObjectFieldTraits.h"
#include "game/configs/SkinLook.h"

#include <tuple>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

// One skin of a collection page.
struct SkinItemConfig {
    Engine::Sprite preview;
    // Relative chance in the random unlock; positive.
    int weight = 1;
    // What the player's fighter wears while this skin is selected.
    SkinLook look;

    static auto Members() {
        return std::make_tuple(Member<SkinItemConfig>("preview", &SkinItemConfig::preview),
                               Member<SkinItemConfig>("weight", &SkinItemConfig::weight),
                               Member<SkinItemConfig>("look", &SkinItemConfig::look));
    }
    friend bool operator==(const SkinItemConfig&, const SkinItemConfig&) = default;
};

// One page of the skin collection.
struct CollectionConfig {
    std::vector<SkinItemConfig> skinItemConfigs;
    // Price of the next unlock by the number of skins already unlocked on the page.
    std::vector<int> skinPrices;

    // The last price once the list runs out; 0 for a page without prices (content checks
    // refuse such a page).
    int GetSkinItemPrice(int unlockedSkinItemsNumber) const;

    static void Describe(Engine::TypeBuilder<CollectionConfig>& t);
};

} // namespace Vellum::HyperCasualTemplate::Configs

template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::SkinItemConfig>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::SkinItemConfig> {
    static std::string Kind() { return "SkinItemConfig"; }
};
