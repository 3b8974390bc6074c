/*
 * Turns the configured skins and the stored unlocks into the collection's pages, then serves
 * purchases and the selected item. StartUp waits for the contracts it needs, fills the pages,
 * registers the collection and subscribes to its signals. A purchase takes the money, unlocks a
 * drawn item in memory and announces it; storing that unlock is left to OnItemUnlocked.
 */
#include "game/managers/MCollection.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "common/extensions/WeightExtension.h"
#include "game/managers/CGame.h"
#include "game/managers/GameScreens.h"
#include "game/managers/SaturatingMath.h"
#include "game/managers/SkinPrice.h"
#include "messaging/VellumLog.h"

namespace Vellum::HyperCasualTemplate::Managers {

using Vellum::Utils::VellumLog;

void MCollection::OnEnable() {
    StartUp().AddTo(_lifetimeDisposables);
}

Engine::Awaitable<> MCollection::StartUp() {
    _collection = Quillon::Common::ContractExtension::Get<CCollection>(this, "");
    _config = co_await Quillon::Common::App::Common().ResolveAsync<CConfig>();
    _data = co_await Quillon::Common::App::Common().ResolveAsync<CData>();
    _gui = co_await Quillon::Common::Modules::All().ResolveAsync<::Vellum::Gui::CGUI>();
    // The pages are filled before the contract is registered, so whoever resolves the collection
    // finds its items in place.
    InitSkins();
    _lifetimeDisposables.Add(Quillon::Common::App::Common().Register(_collection));
    // Waited for after registration, so a missing CGame does not hold back those waiting for the
    // collection.
    _game = co_await Quillon::Common::App::Common().ResolveAsync<CGame>();
    _lifetimeDisposables.Add(
        _collection->BuyRandomSkinItem.Subscribe([this](int page) { BuyRandomSkinItem(page); }));
    _lifetimeDisposables.Add(_collection->OpenIfAvailable.Subscribe([this] { OpenIfEnoughMoney(); }));
    // GetItem gives nullptr for an id that is not configured, which leaves no item selected.
    _lifetimeDisposables.Add(_data->SelectedSkinId.Subscribe(
        [this](int id) { _collection->SelectedItem.SetValue(_collection->GetItem(id)); }));
}

void MCollection::InitSkins() {
    // Enabling the component again runs this again; without clearing, the pages would be doubled.
    _collection->Items.clear();
    const auto& stored = *_data->SkinItemsData;
    // Counts on over all pages and is also the index into the stored list, so reordering pages or
    // skins in the configuration moves the stored unlocks to other skins.
    int id = 0;
    for (const auto& page : _config->CollectionPages()) {
        auto list = std::make_shared<CollectionPage>();
        _collection->Items.push_back(list);
        for (const auto& skin : page->skinItemConfigs) {
            auto item = std::make_shared<CollectionItem>();
            item->Id = id;
            item->Preview = skin.preview;
            item->Look = skin.look;
            item->SetWeight(skin.weight);
            // The stored list is extended to the configured skins when it is read.
            item->IsUnlocked = static_cast<std::size_t>(id) < stored.Count() &&
                               stored[static_cast<std::size_t>(id)].IsUnlocked;
            list->Add(item);
            ++id;
        }
    }
}

int MCollection::GetPrice(int pageNum) const {
    return NextSkinPrice(*_config, *_collection, pageNum);
}

void MCollection::BuyRandomSkinItem(int pageNum) {
    if (pageNum < 0 || pageNum >= static_cast<int>(_collection->Items.size())) {
        VellumLog::LogErrorFormat("[MCollection] No collection page {0}", pageNum);
        return;
    }
    // Two lists tell a sold-out page, which ends quietly, from one whose locked skins cannot be
    // drawn, which is logged as an error.
    std::vector<CollectionItemPtr> locked, drawable;
    for (const auto& item : *_collection->Items[static_cast<std::size_t>(pageNum)])
        if (!item->IsUnlocked) {
            locked.push_back(item);
            if (item->Weight() > 0) drawable.push_back(item);
        }
    // Read before the unlock, because the price depends on how many items of the page are
    // unlocked.
    const int price = GetPrice(pageNum);
    if (locked.empty()) return;
    // Having exactly the price is enough.
    if (_data->Money.Value() < price) return;
    // Content checks refuse such weights; a page that cannot be drawn from takes no money.
    if (drawable.empty()) {
        VellumLog::LogErrorFormat("[MCollection] The locked skins of page {0} have no positive weight",
                                  pageNum);
        return;
    }
    _data->Money.SetValue(SaturatingSub(_data->Money.Value(), price));
    CollectionItemPtr chosen = Quillon::Common::Extensions::WeightExtension::GetRandomWeight(drawable);
    // Set before the signal, so its listeners see the item as unlocked and a further purchase
    // cannot draw it again.
    chosen->IsUnlocked = true;
    _collection->OnItemBought.Execute(chosen);
}

void MCollection::OpenIfEnoughMoney() {
    if (_collection->GetLockedItems().empty()) return;
    for (int page = 0; page < static_cast<int>(_collection->Items.size()); ++page) {
        // Takes the first page within reach: with 500 money and prices 800, 400 and 300, page 1
        // opens.
        if (GetPrice(page) > _data->Money.Value()) continue;
        ::Vellum::Gui::IGuiManager* gui = _gui->GuiManager.Value();
        if (!gui) return;
        auto* screen = GameScreens::Show(*gui, Screen::CollectionScreen, ::Vellum::Gui::DisplayMode::Screen);
        // The cast gives nullptr when nothing was shown or the screen has no pages to jump to, and
        // the jump is then skipped.
        if (auto* collection = dynamic_cast<ICollectionScreen*>(screen)) collection->OpenPage(page);
        return;
    }
}

} // namespace Vellum::HyperCasualTemplate::Managers
