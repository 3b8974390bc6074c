// The skin collection: prices by unlocked count, purchases, the weighted draw, selection.

#include "GameTestSupport.h"

#include "engine/core/Random.h"

using namespace GameTest;

namespace {

// Each test starts with the collection resolved, a bare game contract registered and an in-memory
// preference store, so nothing saved by one run reaches the next. Of the twelve skins on the two
// pages only skin 0 is unlocked. The price tests below depend on that, because the price on a page
// follows the number already unlocked there.
class CollectionTest : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        modules.RegisterAll();
        rig = std::make_unique<Rig>(Rig::Parts{});
        data = Rig::Get<CData>();
        collection = Rig::Get<CCollection>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a
        // null collection.
        ASSERT_NE(collection, nullptr);
        // The collection finishes its start once the game contract is there.
        auto stand = std::make_shared<CGame>();
        // The registration lasts as long as this subscription, so it is kept in a field and not in
        // a local.
        gameRegistration = Quillon::Common::App::Common().Register(stand);
    }
    void TearDown() override {
        // The rig goes first, so what it holds comes down while the game contract is still
        // registered.
        rig.reset();
        gameRegistration.Dispose();
        ManagersTest::TearDown();
    }
    // The index goes to the vector unchecked; with two pages, only 0 and 1 are valid.
    CollectionPage& Page(int n) { return *collection->Items[static_cast<std::size_t>(n)]; }
    // Writes the flags straight into the items from slot 0 on, without a purchase: no money moves.
    // Slots beyond the list keep their value, and the list must not be longer than the page.
    void SetUnlocked(int page, std::initializer_list<bool> flags) {
        std::size_t i = 0;
        for (bool f : flags)
            Page(page)[i++]->IsUnlocked = f;
    }

    Modules modules;
    std::unique_ptr<Rig> rig;
    std::shared_ptr<CData> data;
    std::shared_ptr<CCollection> collection;
    Engine::Subscription gameRegistration;
};

} // namespace

TEST_F(CollectionTest, ItemsFollowThePagesWithGlobalIdsAndTheStoredUnlocks) {
    ASSERT_EQ(collection->Items.size(), 2u);
    EXPECT_EQ(Page(0).Count(), 4u);
    EXPECT_EQ(Page(1).Count(), 8u);
    // Ids run on across pages: page 0 takes 0 to 3, so page 1 starts at 4 and its last skin is 4 +
    // 7 = 11. That is why 12 finds nothing.
    EXPECT_EQ(Page(1)[0]->Id, 4);
    EXPECT_EQ(Page(1)[0]->Weight(), 1);
    EXPECT_EQ(Page(0)[3]->Weight(), 3);
    EXPECT_TRUE(Page(0)[0]->IsUnlocked);
    EXPECT_EQ(collection->GetItem(11), Page(1)[7]);
    EXPECT_EQ(collection->GetItem(12), nullptr);
    EXPECT_EQ(collection->GetLockedItems().size(), 11u);
    EXPECT_EQ(collection->SelectedItem.Value(), Page(0)[0]);
    // Id 6 is slot 6 - 4 = 2 of page 1. An id no skin has selects null and does not keep the
    // previous skin.
    data->SelectedSkinId.SetValue(6);
    EXPECT_EQ(collection->SelectedItem.Value(), Page(1)[2]);
    data->SelectedSkinId.SetValue(99);
    EXPECT_EQ(collection->SelectedItem.Value(), nullptr);
}

TEST_F(CollectionTest, PricesRiseWithUnlocksAndStayAtTheLast) {
    // Prices [100, 200, 300], four skins, one unlocked.
    data->Money.SetValue(1000);
    std::vector<int> paid;
    for (int i = 0; i < 3; ++i) {
        const int before = data->Money.Value();
        collection->BuyRandomSkinItem.Execute(0);
        paid.push_back(before - data->Money.Value());
    }
    // The unlocked count is the index into the prices. One unlocked pays prices[1] = 200, two pay
    // prices[2] = 300, and three would be past the end, so the last price holds.
    EXPECT_EQ(paid, std::vector<int>({200, 300, 300}));
    // Every skin of the page is unlocked: nothing happens, no money is taken.
    int bought = 0;
    // Subscribed only after the three purchases, so the counter sees nothing but the fourth
    // attempt.
    auto sub = collection->OnItemBought.Subscribe([&](const CollectionItemPtr&) { ++bought; });
    collection->BuyRandomSkinItem.Execute(0);
    // 1000 less the 200 + 300 + 300 paid above.
    EXPECT_EQ(data->Money.Value(), 200);
    EXPECT_EQ(bought, 0);
}

TEST_F(CollectionTest, MoneyExactlyThePriceBuysAndLeavesZeroAndTooLittleBuysNothing) {
    // One short of the 200 that page 0 asks with one skin unlocked.
    data->Money.SetValue(199);
    collection->BuyRandomSkinItem.Execute(0);
    EXPECT_EQ(data->Money.Value(), 199);
    EXPECT_EQ(collection->GetLockedItems().size(), 11u);
    data->Money.SetValue(200);
    CollectionItemPtr bought;
    auto sub = collection->OnItemBought.Subscribe([&](const CollectionItemPtr& item) { bought = item; });
    collection->BuyRandomSkinItem.Execute(0);
    EXPECT_EQ(data->Money.Value(), 0);
    ASSERT_NE(bought, nullptr);
    EXPECT_TRUE(bought->IsUnlocked);
    // Unlocked in the collection at once; the stored list waits for the reveal.
    EXPECT_FALSE((*data->SkinItemsData)[static_cast<std::size_t>(bought->Id)].IsUnlocked);
    EXPECT_FALSE(Engine::Preferences::Store().HasKey("SkinItemsData"));
    // The money is stored at once, unlike the unlock list. The default of -1 tells a missing key
    // from a stored 0.
    EXPECT_EQ(Engine::Preferences::Store().GetInt("Money", -1), 0);
    // Stands in for the reveal, and this is what writes the list to the preferences.
    collection->OnItemUnlocked.Execute(bought);
    EXPECT_TRUE(Engine::Preferences::Store().HasKey("SkinItemsData"));
}

TEST_F(CollectionTest, WeightsOneToThreeAreDrawnAboutOneToThree) {
    // Page 0 with skins 1 and 2 unlocked leaves skin 0 (weight 1) and skin 3 (weight 3) locked.
    Engine::Random::InitState(20261224);
    int light = 0, heavy = 0;
    const int purchases = 4000;
    for (int i = 0; i < purchases; ++i) {
        // Each purchase unlocks a skin, so the page is put back before every draw. Two skins count
        // as unlocked, which makes the price 300, and 1000 always covers it.
        SetUnlocked(0, {false, true, true, false});
        data->Money.SetValue(1000);
        collection->BuyRandomSkinItem.Execute(0);
        if (Page(0)[0]->IsUnlocked) ++light;
        if (Page(0)[3]->IsUnlocked) ++heavy;
    }
    // Every purchase must unlock exactly one of the two locked skins; a draw that hit an unlocked
    // one would leave the sum short.
    EXPECT_EQ(light + heavy, purchases);
    // Expected 3.0; 4000 draws put one standard deviation of the ratio near 0.08.
    const double ratio = static_cast<double>(heavy) / light;
    EXPECT_NEAR(ratio, 3.0, 0.3) << light << " : " << heavy;
    std::printf("[ measured ] weights 1:3 drew %d : %d (ratio %.3f)\n", light, heavy, ratio);
}

TEST_F(CollectionTest, OpenIfAvailableOpensTheFirstAffordablePage) {
    data->Money.SetValue(60); // page 0 costs 200, page 1 costs 50
    collection->OpenIfAvailable.Execute();
    // Fatal, because the next lines index the first show and the first screen.
    ASSERT_EQ(modules.guiManager.ShownNames(), std::vector<std::string>({"CollectionStandIn"}));
    EXPECT_EQ(modules.guiManager.shows[0].Mode, Vellum::Gui::DisplayMode::Screen);
    auto* screen = modules.guiManager.screens[0]->GetComponent<CollectionStandIn>();
    EXPECT_EQ(screen->openedPages, std::vector<int>({1}));
    data->Money.SetValue(10);
    collection->OpenIfAvailable.Execute();
    // The list of shows only grows, so a size still at 1 means the second call opened nothing: 10
    // is below both prices.
    EXPECT_EQ(modules.guiManager.shows.size(), 1u);
}
