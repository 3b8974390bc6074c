#pragma once

#include "common/Contract.h"
#include "common/extensions/WeightExtension.h"
#include "engine/reactive/ObservableList.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/Image.h"
#include "game/configs/SkinLook.h"

#include <memory>
#include <vector>

namespace Vellum::HyperCasualTemplate::Managers {

// One skin of the collection as the game sees it.
class CollectionItem : public Quillon::Common::Extensions::IWeighted {
public:
    // Global id: position over all pages.
    int Id = 0;
    Engine::Sprite Preview;
    bool IsUnlocked = false;
    // What the player's fighter wears while this skin is selected.
    Configs::SkinLook Look;

    int Weight() const override { return _weight; }
    void SetWeight(int weight) { _weight = weight; }

private:
    int _weight = 1;
};

using CollectionItemPtr = std::shared_ptr<CollectionItem>;
using CollectionPage = Engine::ObservableList<CollectionItemPtr>;

// The skin collection: its pages of items and the purchase requests.
class CCollection : public Quillon::Common::Contract<CCollection> {
public:
    CONTRACT_INPUT("Buy a random locked skin on the page with this number")
    Engine::Signal<int> BuyRandomSkinItem;
    CONTRACT_INPUT("Open the collection on the first page the player can afford")
    Engine::Signal<> OpenIfAvailable;
    CONTRACT_OUTPUT("One list per page, pages and items in configuration order")
    std::vector<std::shared_ptr<CollectionPage>> Items;
    CONTRACT_OUTPUT("The item of CData.SelectedSkinId, or none")
    Engine::ObservableValue<CollectionItemPtr> SelectedItem;
    CONTRACT_OUTPUT("Raised right after a purchase, with the drawn item")
    Engine::Signal<CollectionItemPtr> OnItemBought;
    CONTRACT_INPUT("The bought item was revealed: store its unlock")
    Engine::Signal<CollectionItemPtr> OnItemUnlocked;

    // The first item with this id, pages and items in order; nullptr when there is none.
    CollectionItemPtr GetItem(int id) const {
        for (const auto& page : Items)
            for (const auto& item : *page)
                if (item && item->Id == id) return item;
        return nullptr;
    }
    // A new list of every locked item, pages and items in order.
    std::vector<CollectionItemPtr> GetLockedItems() const {
        std::vector<CollectionItemPtr> out;
        for (const auto& page : Items)
            for (const auto& item : *page)
                if (item && !item->IsUnlocked) out.push_back(item);
        return out;
    }
};

} // namespace Vellum::HyperCasualTemplate::Managers
