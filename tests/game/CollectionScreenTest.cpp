// The collection screen over the real templates: the roulette of a purchase, the reveal and
// its stored unlock, selection by tapping, the buy button and the page indicator.

#include "MenuTestSupport.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageScroller.h"
#include "engine/ui/Toggle.h"
#include "game/managers/StoredData.h"
#include "game/screens/CollectionScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/UICollectionItem.h"

#include <map>
#include <set>

using namespace MenuTest;
using Vellum::Gui::DisplayMode;
using Vellum::HyperCasualTemplate::Gui::CollectionScreen;
using Vellum::HyperCasualTemplate::Gui::LobbyScreen;
using Vellum::HyperCasualTemplate::Gui::UICollectionItem;

namespace {

// Buys, reveals and selects skins on the real collection screen, checking the tiles, the player
// data and the stored string against each other. Tests set the starting money or the pages first,
// then call Open, which starts the menu and shows the screen. A tap on the buy button draws a skin
// at once, while the roulette that follows is sampled frame by frame until it ends. The bought id
// is caught through a subscription made before the tap, because the draw happens inside the click.
class CollectionScreenTest : public MenuScreensTest {
protected:
    // A failed expectation does not stop the caller and the result may be null, so each test
    // asserts on the pointer before using it.
    CollectionScreen* Open() {
        Start();
        auto* screen = Show<CollectionScreen>(DisplayMode::DialogHideScreen);
        EXPECT_NE(screen, nullptr);
        if (screen) EXPECT_TRUE(screen->Built());
        return screen;
    }
    // The highlight is read from the border's opacity, with more than half counting as lit. A tile
    // without a border counts as dark.
    static bool Highlighted(const UICollectionItem& tile) {
        return tile.searchBorder && tile.searchBorder->GetColor().a > 0.5f;
    }
    // Looks at the object's own flag and ignores inactive parents; a missing view counts as not
    // shown.
    static bool Shown(const Engine::Ref<Engine::GameObject>& view) { return view && view->ActiveSelf(); }
    // The raw text is only compared with an earlier copy to notice a write, so the tests do not
    // depend on its format.
    std::string StoredSkins() {
        return Engine::Preferences::Store().GetString(
            Vellum::HyperCasualTemplate::Managers::StoredData::SkinItemsDataKey);
    }

    // Frames until the roulette has ended; per tile id the frames it was highlighted, and the
    // order of highlights (a new entry each time the highlight moves).
    struct Spin {
        // Runs parallel to runLengths: tiles lit as 1, 1, 3, 3, 3 give the order {1, 3} and the
        // run lengths {2, 3}.
        std::vector<int> order;
        // Totals over the whole spin, so a tile visited twice has both visits added together.
        std::map<int, int> framesLit;
        std::vector<int> runLengths;
        // These two flags catch an unlock that is stored or shown too early, while the highlight
        // is still moving.
        bool storedDuring = false;
        bool revealedDuring = false;
    };
    // Samples the first page before each frame and stops after 1200 frames, or 20 seconds, if the
    // roulette has not ended. The caller passes the stored text from before the purchase, as a
    // copy taken here could already hold the change.
    Spin RunRoulette(CollectionScreen& screen, int boughtId, const std::string& storedBefore) {
        Spin spin;
        int lit = -1;
        for (int frame = 0; frame < 60 * 20 && screen.RouletteRunning(); ++frame) {
            int now = -1, count = 0;
            for (const auto& tile : screen.Items()[0])
                if (Highlighted(*tile.Get())) {
                    now = tile->Id();
                    ++count;
                }
            EXPECT_LE(count, 1) << "one highlight at a time";
            if (now >= 0) {
                ++spin.framesLit[now];
                // A dark frame resets lit to -1, so the same tile lighting up again after a gap
                // counts as a new entry.
                if (now != lit) {
                    spin.order.push_back(now);
                    spin.runLengths.push_back(0);
                }
                // The list cannot be empty here, because the first lit tile always differs from
                // the initial -1 and has just pushed its entry.
                ++spin.runLengths.back();
            }
            lit = now;
            if (StoredSkins() != storedBefore) spin.storedDuring = true;
            if (!Shown(screen.GetItem(boughtId)->lockedView)) spin.revealedDuring = true;
            Frames(1);
        }
        return spin;
    }
};

TEST_F(CollectionScreenTest, APurchaseSpinsOverTheLockedTilesThenRevealsStoresAndSelectsTheDrawnSkin) {
    startMoney = 5000;
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    // A constant curve makes all steps equally long, which lets the run lengths be compared with
    // one number.
    screen->winAnimationSpeedCurve = Engine::Curve::Constant(0, 1, 0.5f);
    // Noted before the purchase, since the drawn skin leaves the locked state at the reveal.
    std::set<int> locked;
    for (const auto& tile : screen->Items()[0])
        if (!tile->IsUnlocked.Value()) locked.insert(tile->Id());
    ASSERT_EQ(locked.size(), 3u) << "the first skin is the player's from the start";
    int bought = -1;
    bag.Add(collection->OnItemBought.Subscribe([&](const CollectionItemPtr& item) { bought = item->Id; }));
    const std::string storedBefore = StoredSkins();
    // Read before the tap to know what this purchase costs; the label at the end is compared with
    // a fresh price for the next one.
    const int price = screen->GetPrice(0);

    Tap(screen->buyButton.Get());
    ASSERT_TRUE(locked.count(bought)) << "a locked skin of the page was drawn";
    EXPECT_EQ(data->Money.Value(), 5000 - price);
    EXPECT_EQ(sounds, std::vector<SoundType>{SoundType::ButtonClick});
    EXPECT_EQ(vibrationIds, std::vector<int>{0});
    ASSERT_TRUE(screen->RouletteRunning());
    // Both buttons are blocked during the spin, so neither a second purchase nor a close can cut
    // into the reveal.
    EXPECT_FALSE(screen->buyButton->Interactable());
    EXPECT_FALSE(screen->closeButton->Interactable());
    manager->OnAndroidBackButtonPressed();
    Frames(1);
    EXPECT_NE(manager->TryGet<CollectionScreen>(), nullptr) << "the back key waits for the reveal";

    const Spin spin = RunRoulette(*screen, bought, storedBefore);
    // k locked tiles, k + 10 steps, each a fifth of the curve's 0.5: 0.1 s or 6 frames.
    ASSERT_EQ(spin.order.size(), 13u);
    for (std::size_t i = 1; i < spin.order.size(); ++i)
        EXPECT_NE(spin.order[i], spin.order[i - 1]) << "step " << i << " picks another tile";
    for (int length : spin.runLengths)
        EXPECT_NEAR(length, 6, 1);
    for (const auto& [id, frames] : spin.framesLit)
        EXPECT_TRUE(locked.count(id)) << "tile " << id << " was unlocked, yet highlighted";
    EXPECT_FALSE(spin.storedDuring) << "the unlock is stored only when the skin is revealed";
    EXPECT_FALSE(spin.revealedDuring);

    UICollectionItem* tile = screen->GetItem(bought);
    EXPECT_TRUE(tile->IsUnlocked.Value());
    EXPECT_FALSE(Shown(tile->lockedView));
    EXPECT_NE(StoredSkins(), storedBefore);
    EXPECT_TRUE(data->SkinItemsData->Items()[static_cast<std::size_t>(bought)].IsUnlocked);
    EXPECT_EQ(data->SelectedSkinId.Value(), bought);
    // Checks all tiles, not just the bought one, so a selection mark left on the earlier skin
    // would be found.
    for (const auto& t : screen->Items()[0])
        EXPECT_EQ(Shown(t->selectedView), t->Id() == bought) << "tile " << t->Id();
    EXPECT_TRUE(screen->closeButton->Interactable());
    EXPECT_TRUE(screen->buyButton->Interactable()) << "enough money is left for the next";
    EXPECT_EQ(screen->priceText->GetText(), std::to_string(screen->GetPrice(0)));
}

TEST_F(CollectionScreenTest, AScreenTakenAwayDuringTheRouletteStillStoresTheBoughtSkin) {
    startMoney = 5000;
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    int bought = -1;
    bag.Add(collection->OnItemBought.Subscribe([&](const CollectionItemPtr& item) { bought = item->Id; }));
    const std::string storedBefore = StoredSkins();
    Tap(screen->buyButton.Get());
    ASSERT_TRUE(screen->RouletteRunning());
    Frames(10);
    // A level load closes every screen at once.
    manager->ImmediatelyCloseAllExcept({});
    Frames(1);
    // Also guards the index below, where an id of -1 would turn into a huge unsigned number.
    ASSERT_GE(bought, 0);
    EXPECT_NE(StoredSkins(), storedBefore) << "the money was paid, so the skin is kept";
    EXPECT_TRUE(data->SkinItemsData->Items()[static_cast<std::size_t>(bought)].IsUnlocked);

    // A reopened screen has to show the outcome from the saved state, with no highlight or blocked
    // button left over from the interrupted spin.
    auto* again = Show<CollectionScreen>(DisplayMode::DialogHideScreen);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->RouletteRunning());
    EXPECT_TRUE(again->GetItem(bought)->IsUnlocked.Value());
    EXPECT_FALSE(Shown(again->GetItem(bought)->lockedView));
    EXPECT_TRUE(again->closeButton->Interactable());
    EXPECT_TRUE(again->buyButton->Interactable());
    for (const auto& tile : again->Items()[0])
        EXPECT_FALSE(Highlighted(*tile.Get())) << "tile " << tile->Id();
}

TEST_F(CollectionScreenTest, TheLastLockedSkinOfAPageIsRevealedAtOnceAndTheBuyButtonGoes) {
    startMoney = 100000;
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    // A fifth of 0.1 is 0.02 s a step, which keeps the two preparatory spins short.
    screen->winAnimationSpeedCurve = Engine::Curve::Constant(0, 1, 0.1f);
    // Three skins start out locked, so two purchases leave exactly one for the case under test.
    for (int purchase = 0; purchase < 2; ++purchase) {
        Tap(screen->buyButton.Get());
        ASSERT_TRUE(screen->RouletteRunning()) << "purchase " << purchase;
        while (screen->RouletteRunning())
            Frames(1);
    }
    // Subscribed after the first two purchases, so both ids can come only from the last one.
    int bought = -1;
    bag.Add(collection->OnItemBought.Subscribe([&](const CollectionItemPtr& item) { bought = item->Id; }));
    int revealed = -1;
    bag.Add(
        collection->OnItemUnlocked.Subscribe([&](const CollectionItemPtr& item) { revealed = item->Id; }));
    Tap(screen->buyButton.Get());
    // With a single candidate there is nothing to spin over, and no frame runs between the tap and
    // these checks.
    EXPECT_FALSE(screen->RouletteRunning());
    ASSERT_GE(bought, 0);
    EXPECT_EQ(revealed, bought) << "revealed and stored in the click itself";
    for (const auto& tile : screen->Items()[0]) {
        EXPECT_TRUE(tile->IsUnlocked.Value()) << "tile " << tile->Id();
        EXPECT_FALSE(Highlighted(*tile.Get()));
    }
    EXPECT_EQ(data->SelectedSkinId.Value(), bought);
    // With nothing left to buy on the page the button's object is switched off, not merely made
    // unclickable.
    EXPECT_FALSE(screen->buyButton->GetGameObject().ActiveSelf());
}

TEST_F(CollectionScreenTest, TappingALockedTileDoesNothingAndAnUnlockedTileSelectsItsSkin) {
    startMoney = 5000;
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    UICollectionItem* first = screen->GetItem(0);
    UICollectionItem* lockedTile = screen->GetItem(2);
    ASSERT_TRUE(first->IsUnlocked.Value());
    ASSERT_FALSE(lockedTile->IsUnlocked.Value());
    EXPECT_TRUE(Shown(first->selectedView));

    Tap(lockedTile);
    // Skin 0 is selected from the start, so an unchanged id shows that the locked tile ignored the
    // tap.
    EXPECT_EQ(data->SelectedSkinId.Value(), 0);
    EXPECT_FALSE(Shown(lockedTile->selectedView));

    screen->winAnimationSpeedCurve = Engine::Curve::Constant(0, 1, 0.1f);
    Tap(screen->buyButton.Get());
    while (screen->RouletteRunning())
        Frames(1);
    // A finished purchase selects the drawn skin, so the selected id tells which tile was bought
    // without a subscription.
    const int bought = data->SelectedSkinId.Value();
    ASSERT_NE(bought, 0);
    Tap(first);
    EXPECT_EQ(data->SelectedSkinId.Value(), 0);
    EXPECT_TRUE(Shown(first->selectedView));
    EXPECT_FALSE(Shown(screen->GetItem(bought)->selectedView));
    Tap(screen->GetItem(bought));
    EXPECT_EQ(data->SelectedSkinId.Value(), bought);
    EXPECT_FALSE(Shown(first->selectedView));
}

TEST_F(CollectionScreenTest, TheBuyButtonFollowsTheMoneyAtOnce) {
    startMoney = 0;
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    const int price = screen->GetPrice(0);
    EXPECT_FALSE(screen->buyButton->Interactable());
    EXPECT_EQ(screen->moneyText->GetText(), "0");
    int purchases = 0;
    bag.Add(collection->OnItemBought.Subscribe([&](const CollectionItemPtr&) { ++purchases; }));
    // The tap goes to a button that is not interactable, and no purchase may come of it.
    Tap(screen->buyButton.Get());
    EXPECT_EQ(purchases, 0);

    // One coin short and then the exact price pin the limit: having just enough is enough.
    data->Money.SetValue(price - 1);
    EXPECT_FALSE(screen->buyButton->Interactable());
    data->Money.SetValue(price);
    EXPECT_TRUE(screen->buyButton->Interactable()) << "without waiting for a frame";
    EXPECT_EQ(screen->moneyText->GetText(), std::to_string(price));
}

// The one flag is the expected value both for the indicator being visible and for sideways
// scrolling.
struct PagesCase {
    std::vector<std::string> pages;
    bool indicator;
};

// Adds the parameter to the collection fixture, so Open and the helpers work here unchanged.
class CollectionPagesTest : public CollectionScreenTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(CollectionPagesTest, OnlyACollectionOfSeveralPagesHasAnIndicatorAndScrollsSideways) {
    // Must be set before Open, which starts the menu that builds its screens from these pages.
    collectionPages = GetParam().pages;
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Items().size(), GetParam().pages.size());
    EXPECT_EQ(screen->paginationParent->ActiveSelf(), GetParam().indicator);
    EXPECT_EQ(screen->scroll->Horizontal(), GetParam().indicator);
    // A mark exists for each page even when the indicator is hidden, so a single page still has
    // one child.
    EXPECT_EQ(screen->paginationParent->Children().size(), GetParam().pages.size());
    EXPECT_EQ(screen->scroll->PageCount(), static_cast<int>(GetParam().pages.size()));
    if (GetParam().pages.size() > 1) {
        // Opening on the second page shows its tiles' price and its mark.
        screen->OpenPage(1);
        Seconds(0.2);
        EXPECT_EQ(screen->scroll->CurrentPage(), 1);
        EXPECT_EQ(screen->priceText->GetText(), std::to_string(screen->GetPrice(1)));
        // The first page holds ids 0 to 3, which makes 4 the first tile of the second page.
        EXPECT_EQ(screen->GetItem(4)->Id(), 4) << "ids run on over the pages";
        // The marks sit in the middle of the indicator, the current one lit.
        const auto marks = screen->paginationParent->Children();
        const float left = Engine::RectTransformOf(*marks.front()).AnchoredPosition().x;
        const float right = Engine::RectTransformOf(*marks.back()).AnchoredPosition().x;
        // Marks centred about zero have mirrored ends: if the first stands at -20, the last stands
        // at 20.
        EXPECT_NEAR(left, -right, 0.01f);
        EXPECT_LT(left, right);
        EXPECT_FALSE(marks.front()->GetComponent<Engine::Toggle>()->IsOn());
        EXPECT_TRUE(marks.back()->GetComponent<Engine::Toggle>()->IsOn());
    }
}

// The two-page case lists the same configuration twice, so differing ids can come only from the
// numbering across pages.
INSTANTIATE_TEST_SUITE_P(
    Pages, CollectionPagesTest,
    ::testing::Values(PagesCase{{"configs/CollectionPage1.json"}, false},
                      PagesCase{{"configs/CollectionPage1.json", "configs/CollectionPage1.json"}, true}),
    [](const ::testing::TestParamInfo<PagesCase>& info) {
        // GoogleTest needs a unique name for each case, and this one depends on the flag alone, so
        // a further case with a repeated flag needs another naming rule.
        return info.param.indicator ? "TwoPages" : "OnePage";
    });

TEST_F(CollectionScreenTest, TheCollectionOpensFromTheLobbyAndClosesWithPlayStillArmed) {
    Start();
    auto* lobby = Show<LobbyScreen>(DisplayMode::Screen);
    ASSERT_NE(lobby, nullptr);
    Tap(lobby->collectionButton.Get());
    Frames(30);
    auto* screen = manager->TryGet<CollectionScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(lobby->IsHidden()) << "the lobby is hidden under the collection";
    // Cleared so that the lists below hold the feedback of the close tap and not that of opening
    // the collection.
    sounds.clear();
    vibrationIds.clear();
    Tap(screen->closeButton.Get());
    EXPECT_EQ(sounds, std::vector<SoundType>{SoundType::ButtonClick});
    EXPECT_EQ(vibrationIds, std::vector<int>{0});
    Frames(60);
    EXPECT_EQ(manager->TryGet<CollectionScreen>(), nullptr);
    EXPECT_FALSE(lobby->IsHidden());

    Tap(lobby->playBtn.Get());
    Seconds(4.5);
    // Exactly one start is expected: none would mean the hidden lobby lost its button, and two
    // that the click was handled twice.
    EXPECT_EQ(gameplayStarts, 1) << "the play button still takes its click";
}

} // namespace
