/*
 * Builds the skin pages once and then connects them to the collection and player data whenever the
 * screen is set up. Awake starts Create, which waits for the contracts, makes the tiles and sets
 * _built; Init starts Setup, which waits for that flag before it binds anything. A purchase
 * travels from the buy button to the collection, comes back through OnItemBought, is held in
 * _pending while the roulette spins, and ends when RevealBought raises OnItemUnlocked. While
 * _pending is set, the buy button stays locked and the back key is swallowed.
 */
#include "game/screens/CollectionScreen.h"

#include "common/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/managers/SkinPrice.h"
#include "game/screens/ClickFeedback.h"
#include "game/screens/UICollectionItem.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;

// The build is held in _creation, which is cleared in OnDestroy, and not in LifetimeDisposables()
// like the work that Init starts.
void CollectionScreen::Awake() {
    Create(this).AddTo(_creation);
}

// The page subscription in _creation holds a raw `self`, so it is dropped before the base class
// tears down.
void CollectionScreen::OnDestroy() {
    _creation.Clear();
    GuiController::OnDestroy();
}

// Nothing is built until all five contracts have arrived. Pages are made in the order of the
// collection's Items, so one index serves for the collection page, _items and the scroller.
Engine::Awaitable<> CollectionScreen::Create(CollectionScreen* self) {
    self->_config = co_await App::Common().ResolveAsync<Managers::CConfig>();
    self->_data = co_await App::Common().ResolveAsync<Managers::CData>();
    self->_collection = co_await App::Common().ResolveAsync<Managers::CCollection>();
    self->_sound = co_await App::Common().ResolveAsync<Managers::CSound>();
    self->_vibrations = co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();

    // The tiles' click callbacks hold this shared pointer and the id, so they do not depend on
    // `self`.
    auto data = self->_data;
    for (const auto& page : self->_collection->Items) {
        if (auto* marks = self->paginationParent.Get())
            self->_pageMarks.emplace_back(Engine::Instantiate(self->pageTogglePrefab, marks));
        // Added even if no tile follows, so that the index in _items stays equal to the page
        // number.
        self->_items.emplace_back();
        Engine::GameObject* pageObject = Engine::Instantiate(self->pagePrefab, self->pagesParent.Get());
        for (const auto& item : *page) {
            Engine::GameObject* tileObject = Engine::Instantiate(self->itemPrefab, pageObject);
            auto* tile = tileObject ? tileObject->GetComponent<UICollectionItem>() : nullptr;
            // A skipped tile shifts the ones after it, so a tile's position in its page is no key
            // to its item; GetItem searches by id instead.
            if (!tile) continue;
            const int id = item->Id;
            tile->Init(id, item->Preview, [data, id] { data->SelectedSkinId.SetValue(id); })
                .AddTo(self->_creation);
            self->_items.back().emplace_back(tile);
        }
    }
    if (auto* scroller = self->scroll.Get()) {
        if (self->_items.size() < 2) {
            scroller->SetHorizontal(false);
            if (auto* marks = self->paginationParent.Get()) marks->SetActive(false);
        }
        // Laid out after the loop, when all pages are in place.
        scroller->LayoutPages();
        self->_creation.Add(scroller->OnPageChanged().Subscribe([self](int page) {
            self->UpdateBuyButton();
            self->ShowPageMarks(page);
        }));
    }
    // Set last, since Setup goes on as soon as it sees the flag and uses the tiles and contracts.
    self->_built = true;
}

void CollectionScreen::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> CollectionScreen::Setup(CollectionScreen* self) {
    // The first show can come before the pages are built.
    if (!self->_built) co_await Engine::Wait::Until([self] { return self->_built; });
    auto& bindings = self->ButtonBindings();
    bindings.Add(self->_collection->OnItemBought.Subscribe(
        [self](const Managers::CollectionItemPtr& item) { self->OnSkinBought(item); }));
    bindings.Add(self->_collection->OnItemUnlocked.Subscribe(
        [self](const Managers::CollectionItemPtr& item) { self->OnSkinUnlocked(item); }));
    if (auto* button = self->closeButton.Get())
        bindings.Add(button->OnClick().Subscribe([self] {
            RaiseClickFeedback();
            self->Close();
        }));
    if (auto* button = self->buyButton.Get())
        bindings.Add(button->OnClick().Subscribe([self] {
            RaiseClickFeedback();
            // Read at the click, so the purchase is for the page then in view.
            const int page = self->scroll ? self->scroll->CurrentPage() : 0;
            self->_collection->BuyRandomSkinItem.Execute(page);
        }));
    // Money decides whether the price can be paid, so a change refreshes the button along with the
    // text.
    bindings.Add(self->_data->Money.Subscribe([self](int money) {
        if (auto* text = self->moneyText.Get()) text->SetText(std::to_string(money));
        self->UpdateBuyButton();
    }));
    // Tiles are built once and carry their own unlocked flag, so each Setup copies the
    // collection's current state into them.
    for (const auto& page : self->_items)
        for (const auto& tile : page)
            if (auto* t = tile.Get())
                if (auto item = self->_collection->GetItem(t->Id())) t->IsUnlocked.SetValue(item->IsUnlocked);
    // The forced notification reaches the listeners even when the id is unchanged; with no
    // selected item, the id already in the data is sent again.
    const auto selected = self->_collection->SelectedItem.Value();
    self->_data->SelectedSkinId.SetValueAndForceNotify(selected ? selected->Id
                                                                : self->_data->SelectedSkinId.Value());
    // The visible area is as tall as a page.
    if (auto* area = self->viewport.Get())
        if (!self->_items.empty() && !self->_items.front().empty())
            if (auto* first = self->_items.front().front().Get())
                if (auto* page = first->GetGameObject().Parent())
                    Engine::RectTransformOf(*area).SetSizeWithCurrentAnchors(
                        Engine::RectAxis::Vertical, Engine::RectTransformOf(*page).Rect().height);
    self->ShowPageMarks(self->scroll ? self->scroll->CurrentPage() : 0);
    self->UpdateBuyButton();
}

void CollectionScreen::OnDisable() {
    // A roulette cut short by the screen going away still hands the purchase on, so the
    // bought skin is stored.
    _roulette.Stop();
    // Stopping the roulette skips its own line that enables this button again.
    if (auto* b = closeButton.Get()) b->SetInteractable(true);
    // A highlight cut short would stay on.
    for (const auto& page : _items)
        for (const auto& tile : page)
            if (auto* t = tile.Get(); t && t->searchBorder)
                t->searchBorder->SetColor(Engine::Color(1, 1, 1, 0));
    if (_pending && _collection) RevealBought();
    GuiController::OnDisable();
}

bool CollectionScreen::OnAndroidBackButton() {
    // The back key waits, like the close button, for the bought skin to be revealed.
    if (_pending) return true;
    return GuiController::OnAndroidBackButton();
}

// UpdateBuyButton hides the buy button on a page without locked skins. One that is visible but too
// expensive is still the main button.
Engine::Selectable* CollectionScreen::MainButton() const {
    if (auto* buy = buyButton.Get(); buy && buy->GetGameObject().ActiveSelf()) return buy;
    return closeButton.Get();
}

void CollectionScreen::OpenPage(int id) {
    OpenPageAfterDelay(this, id).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> CollectionScreen::OpenPageAfterDelay(CollectionScreen* self, int id) {
    co_await Engine::Wait::Seconds(0.1);
    auto* scroller = self->scroll.Get();
    // Checked after the wait, against the pages that exist by then; an id out of range leaves the
    // current page as it is.
    if (!scroller || id < 0 || id >= scroller->PageCount()) co_return;
    scroller->GoToPage(id, false);
    self->ShowPageMarks(id);
    self->UpdateBuyButton();
}

int CollectionScreen::GetPrice(int pageNum) const {
    if (!_config || !_collection) return 0;
    return Managers::NextSkinPrice(*_config, *_collection, pageNum);
}

bool CollectionScreen::PageHasLocked(int page) const {
    if (!_collection || page < 0 || page >= static_cast<int>(_collection->Items.size())) return false;
    for (const auto& item : *_collection->Items[static_cast<std::size_t>(page)])
        if (!item->IsUnlocked) return true;
    return false;
}

// Visibility depends on locked skins, and being interactable on money and _pending. With a price
// of 300, 299 leaves the button greyed and 300 enables it.
void CollectionScreen::UpdateBuyButton() {
    auto* button = buyButton.Get();
    if (!button || !_data) return;
    const int page = scroll ? scroll->CurrentPage() : 0;
    button->GetGameObject().SetActive(PageHasLocked(page));
    const int price = GetPrice(page);
    if (auto* text = priceText.Get()) text->SetText(std::to_string(price));
    // Locked while a roulette runs; the reveal sets it again.
    button->SetInteractable(!_pending && _data->Money.Value() >= price);
}

UICollectionItem* CollectionScreen::GetItem(int id) const {
    for (const auto& page : _items)
        for (const auto& tile : page)
            if (auto* t = tile.Get(); t && t->Id() == id) return t;
    return nullptr;
}

// Switches on the mark whose index is `page` and the others off. Setting them without notification
// keeps the toggles' own change handlers from running.
void CollectionScreen::ShowPageMarks(int page) {
    for (std::size_t i = 0; i < _pageMarks.size(); ++i)
        if (auto* mark = _pageMarks[i].Get())
            if (auto* toggle = mark->GetComponent<Engine::Toggle>())
                toggle->SetIsOnWithoutNotify(static_cast<int>(i) == page);
}

void CollectionScreen::OnSkinBought(const Managers::CollectionItemPtr& item) {
    if (!item) return;
    // Set before anything else, so that an UpdateBuyButton during the spin, for example after a
    // money change, keeps the buy button locked.
    _pending = item;
    const int page = scroll ? scroll->CurrentPage() : 0;
    // The last locked skin of the page: nothing to spin between.
    if (!PageHasLocked(page)) {
        RevealBought();
        return;
    }
    if (auto* b = buyButton.Get()) b->SetInteractable(false);
    if (auto* b = closeButton.Get()) b->SetInteractable(false);
    _roulette = StartRoutine(Roulette());
}

// Spins over the tiles whose own flag is still locked. The bought one is among them, as its tile
// changes only in OnSkinUnlocked. The highlights are random and need not end on the bought skin:
// _pending decides what is revealed.
Engine::Routine CollectionScreen::Roulette() {
    const int page = scroll ? scroll->CurrentPage() : 0;
    std::vector<Engine::Ref<UICollectionItem>> candidates;
    if (page >= 0 && page < static_cast<int>(_items.size()))
        for (const auto& tile : _items[static_cast<std::size_t>(page)])
            if (auto* t = tile.Get(); t && !t->IsUnlocked.Value()) candidates.push_back(tile);
    const int k = static_cast<int>(candidates.size());
    // Four locked tiles give 14 steps; with none, the loop is skipped and the reveal follows at
    // once.
    const int steps = k + 10;
    int previous = -1;
    for (int n = 0; n < steps && k > 0; ++n) {
        int pick = 0;
        if (previous < 0 || k < 2) {
            pick = Engine::Random::Range(0, k);
        } else {
            // One of the others: draw among k - 1 and skip over the previous pick.
            pick = Engine::Random::Range(0, k - 1);
            // With k = 4 and previous = 1 the draw is 0, 1 or 2: 0 stays, 1 becomes 2 and 2
            // becomes 3, so no tile is lit twice in a row.
            if (pick >= previous) ++pick;
        }
        previous = pick;
        // The curve is read from 0 to just under 1. The default constant 0.5 gives 0.1 s a step,
        // or about 1.4 s for 14 steps.
        const float d =
            winAnimationSpeedCurve.Evaluate(static_cast<float>(n) / static_cast<float>(steps)) / 5.0f;
        if (auto* t = candidates[static_cast<std::size_t>(pick)].Get())
            t->SetRandomBorder(d).AddTo(LifetimeDisposables());
        co_await Engine::Wait::Seconds(d);
    }
    if (auto* b = closeButton.Get()) b->SetInteractable(true);
    RevealBought();
}

// Empties _pending before raising the event, because OnSkinUnlocked calls UpdateBuyButton, which
// would otherwise keep the button locked. A second call finds nothing and raises nothing.
void CollectionScreen::RevealBought() {
    auto item = std::move(_pending);
    _pending.reset();
    if (item && _collection) _collection->OnItemUnlocked.Execute(item);
}

// The button is refreshed last, so it shows the price of the next skin, or disappears if the page
// has no locked skin left.
void CollectionScreen::OnSkinUnlocked(const Managers::CollectionItemPtr& item) {
    if (!item) return;
    if (auto* tile = GetItem(item->Id)) tile->Unlock();
    if (_data) _data->SelectedSkinId.SetValue(item->Id);
    UpdateBuyButton();
}

} // namespace Vellum::HyperCasualTemplate::Gui
