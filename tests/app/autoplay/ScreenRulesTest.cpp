/*
 * Checks how the autoplay rules give GUI screens their roles, pick a screen's main button, find
 * the topmost screen and list the buttons worth pressing. The fixture builds screens on inactive
 * objects under the scene's canvas; the tests fill in their fields by hand and pass them to the
 * rules. Where the game's own screens are involved, their types go into the global type registry
 * before ScreenRules::ForGame is called, and results are read through RoleOf, Find and the
 * callbacks of the rule found. The collection test also registers config, collection and money
 * contracts, because the lobby's offers follow from them.
 */
#include "tests/app/autoplay/AutoplayTestSupport.h"

#include "engine/data/TypeRegistry.h"
#include "game/fight/PlayerUpgradeInfo.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/screens/CollectionScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/MenuScreenTypes.h"
#include "game/screens/ResultScreens.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/TopPanel.h"

namespace AutoplayTest {
namespace {

using Autoplay::ScreenRole;

class ScreenRulesTest : public UiScene {
protected:
    template <class T>
    T* Make(const std::string& name, Vellum::Gui::DisplayMode mode = Vellum::Gui::DisplayMode::Screen) {
        auto* object = Engine::CreateUiObject(name, canvasObject);
        object->SetActive(false); // nothing of the screen runs: only its fields are read
        // The object is switched off before this, so the component is never attached to an active
        // one.
        T* screen = object->AddComponent<T>();
        // Name lookup starts at GuiControllerBase, so a Setup declared in T with other parameters
        // or narrower access does not get in the way.
        static_cast<GuiControllerBase*>(screen)->Setup(mode);
        return screen;
    }
};

// The game's screens are found through the classes bound to the managers' screen slots, and
// their main buttons through the screens' own fields.
TEST_F(ScreenRulesTest, GameRulesKnowTheGamesScreensAndTheirMainButtons) {
    namespace Gui = Vellum::HyperCasualTemplate::Gui;
    Gui::RegisterScreenTypes(Engine::TypeRegistry::Global());
    const Autoplay::ScreenRules rules = Autoplay::ScreenRules::ForGame();

    auto* lobby = Make<Gui::LobbyScreen>("Lobby");
    lobby->playBtn = MakeButton("Play", {0, 0, 10, 10}, &lobby->GetGameObject());
    lobby->collectionButton = MakeButton("Skins", {0, 20, 10, 10}, &lobby->GetGameObject());
    auto* win = Make<Gui::WinScreen>("Win");
    auto* fail = Make<Gui::FailScreen>("Fail");
    // Each object ends up with two components, the button from MakeButton and a SpecialButton
    // added beside it. The field holds the SpecialButton, so that is the one the rules must return
    // below.
    for (Gui::ResultScreen* result :
         {static_cast<Gui::ResultScreen*>(win), static_cast<Gui::ResultScreen*>(fail)})
        result->continueBtn = MakeButton("Continue", {0, 0, 10, 10}, &result->GetGameObject())
                                  ->GetGameObject()
                                  .AddComponent<Vellum::UI::Tutorial::SpecialButton>();
    auto* fight = Make<Gui::GameScreen>("Game");
    auto* top = Make<Gui::TopPanel>("Top", Vellum::Gui::DisplayMode::Persistent);

    const struct {
        GuiControllerBase* screen;
        ScreenRole role;
        Engine::Selectable* main;
    } cases[] = {
        {lobby, ScreenRole::Lobby, lobby->playBtn.Get()},
        {win, ScreenRole::Win, win->continueBtn.Get()},
        {fail, ScreenRole::Fail, fail->continueBtn.Get()},
        {fight, ScreenRole::Fight, nullptr},
        {top, ScreenRole::Backdrop, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Autoplay::ScreenName(*c.screen));
        EXPECT_EQ(rules.RoleOf(*c.screen), c.role);
        const Autoplay::ScreenRule* rule = rules.Find(*c.screen);
        ASSERT_NE(rule, nullptr);
        // A rule without a main button callback counts the same as one whose callback returns
        // null, so the rows expecting nullptr accept either.
        Engine::Selectable* main = rule->mainButton ? rule->mainButton(*c.screen) : nullptr;
        EXPECT_EQ(main, c.main);
    }
    // The name comes from the class, without its namespaces, and not from the object, which is
    // called "Lobby".
    EXPECT_EQ(Autoplay::ScreenName(*lobby), "LobbyScreen");
    // The fight offers the stats panel's two upgrades.
    auto* panel = Engine::CreateUiObject("Perks", canvasObject);
    // The panel hangs under the canvas, not under the fight screen, and nothing hands it to the
    // rule, so offers has to find it by itself.
    auto* perks = panel->AddComponent<Vellum::HyperCasualTemplate::Infos::PlayerUpgradeInfo>();
    perks->ButtonUpgradeAttack() = MakeButton("Attack", {0, 0, 10, 10}, panel);
    perks->ButtonUpgradeHealth() = MakeButton("Health", {0, 20, 10, 10}, panel);
    // The comparison is ordered: attack has to come before health.
    EXPECT_EQ(rules.Find(*fight)->offers(*fight),
              (std::vector<Engine::Selectable*>{perks->ButtonUpgradeAttack().Get(),
                                                perks->ButtonUpgradeHealth().Get()}));
    // A screen no rule knows: a dialog to close, unless it stays for the whole game.
    EXPECT_EQ(rules.RoleOf(*Make<TestRateUs>("RateUs", Vellum::Gui::DisplayMode::Dialog)),
              ScreenRole::Dialog);
    EXPECT_EQ(rules.RoleOf(*Make<TestTopPanel>("Bar", Vellum::Gui::DisplayMode::Persistent)),
              ScreenRole::Backdrop);
}

TEST_F(ScreenRulesTest, TopScreenIsTheNewestShownOnePastThePersistentOnes) {
    FakeGui gui;
    auto* bar = Make<TestTopPanel>("Bar", Vellum::Gui::DisplayMode::Persistent);
    auto* lobby = Make<TestLobby>("Lobby");
    auto* dialog = Make<TestRateUs>("RateUs", Vellum::Gui::DisplayMode::Dialog);
    // Three screens exist by now, but none has been pushed: creating a screen does not open it.
    EXPECT_EQ(Autoplay::TopScreen(gui), nullptr);
    // Make leaves the screen inactive and TopScreen passes over inactive ones, so getting it back
    // relies on Push having activated it.
    gui.Push(bar);
    EXPECT_EQ(Autoplay::TopScreen(gui), bar) << "only the persistent one is open";
    gui.Push(lobby);
    auto* late = Make<TestTopPanel>("LateBar", Vellum::Gui::DisplayMode::Persistent);
    gui.Push(late);
    EXPECT_EQ(Autoplay::TopScreen(gui), lobby) << "a persistent GUI opened later is passed over";
    gui.Push(dialog);
    EXPECT_EQ(Autoplay::TopScreen(gui), dialog);
    dialog->Hide(true);
    EXPECT_EQ(Autoplay::TopScreen(gui), lobby) << "a hidden GUI is not looked at";
    // Hiding is undone first, so that only the inactive object can be the reason the dialog is
    // passed over next.
    dialog->Hide(false);
    dialog->GetGameObject().SetActive(false);
    EXPECT_EQ(Autoplay::TopScreen(gui), lobby) << "nor an inactive one";
}

// An empty marker: the offer search goes by the class name it is registered under, not by anything
// it holds.
class OfferWidget : public Engine::Component {};

TEST_F(ScreenRulesTest, OffersAreTheButtonsOnTheActiveWidgetsOfTheNamedClass) {
    auto& registry = Engine::TypeRegistry::Global();
    // The registry is global and can outlast one run of the test, so the class is registered only
    // if it is not there yet.
    if (!registry.Find<OfferWidget>()) registry.Register<OfferWidget>("AutoplayTest.OfferWidget");
    // Builds an object carrying the marker with a button below it, and returns the button even
    // when the widget is inactive. The y values keep the 20 high buttons apart.
    const auto widget = [&](const std::string& name, float y, bool active) {
        auto* object = Engine::CreateUiObject(name, canvasObject);
        object->AddComponent<OfferWidget>();
        auto* buy = MakeButton(name + "Buy", {0, y, 50, 20}, object);
        object->SetActive(active);
        return buy;
    };
    Engine::Button* shown = widget("Attack", 0, true);
    widget("Hidden", 40, false);
    auto* nested = Engine::CreateUiObject("Panel", canvasObject);
    Engine::Button* inner = widget("Health", 80, true);
    // The button's parent is the widget itself, which moves one level down into Panel. The search
    // must therefore look deeper than the canvas's direct children.
    inner->GetGameObject().Parent()->SetParent(nested);
    // This button is active but sits on no OfferWidget, so it must be missing from the result.
    MakeButton("NotAnOffer", {0, 120, 50, 20});
    EXPECT_EQ(Autoplay::OfferButtons("AutoplayTest.OfferWidget"),
              (std::vector<Engine::Selectable*>{shown, inner}));
    // An unregistered class name gives an empty list instead of a failure.
    EXPECT_TRUE(Autoplay::OfferButtons("AutoplayTest.NoSuchWidget").empty());
}

// The lobby offers the way to the collection only while the money shown pays for a locked
// skin at the collection's price; the collection offers its buy button while it is shown.
TEST_F(ScreenRulesTest, TheCollectionIsOfferedWhileASkinIsAffordable) {
    namespace Gui = Vellum::HyperCasualTemplate::Gui;
    namespace Configs = Vellum::HyperCasualTemplate::Configs;
    Gui::RegisterScreenTypes(Engine::TypeRegistry::Global());
    Gui::RegisterMenuScreenTypes(Engine::TypeRegistry::Global());
    const Autoplay::ScreenRules rules = Autoplay::ScreenRules::ForGame();
    auto& common = Quillon::Common::App::Common();
    auto config = std::make_shared<CConfig>();
    auto page = std::make_shared<Configs::CollectionConfig>();
    page->skinPrices = {500, 1000, 1500}; // by the number of skins unlocked on the page
    config->CollectionPagesConfig.SetValue(std::make_shared<const CConfig::PageList>(CConfig::PageList{page}));
    auto collection = std::make_shared<CCollection>();
    collection->Items.push_back(std::make_shared<CollectionPage>());
    for (int id = 0; id < 3; ++id) {
        auto item = std::make_shared<CollectionItem>();
        item->Id = id;
        item->IsUnlocked = id == 0;
        collection->Items[0]->Add(item);
    }
    auto data = std::make_shared<CData>();
    // Holds the three registrations made below. Being a local, it goes when the test returns, also
    // after a failed ASSERT, and before the contracts declared above it.
    Engine::SubscriptionBag bag;
    bag.Add(common.Register(config));
    bag.Add(common.Register(collection));
    bag.Add(common.Register(data));

    auto* lobby = Make<Gui::LobbyScreen>("Lobby");
    lobby->playBtn = MakeButton("Play", {0, 0, 10, 10}, &lobby->GetGameObject());
    lobby->collectionButton = MakeButton("Skins", {0, 20, 10, 10}, &lobby->GetGameObject());
    const Autoplay::ScreenRule* lobbyRule = rules.Find(*lobby);
    ASSERT_NE(lobbyRule, nullptr);
    // The table below stores pointers to these lists, so they have to outlive it. The collection
    // button must already be set here, as its pointer is copied now.
    const std::vector<Engine::Selectable*> none, skins{lobby->collectionButton.Get()};
    // The rows sit on both sides of each price: with one skin unlocked the price is skinPrices[1]
    // = 1000, so 999 is too little and 1000 enough. With three unlocked, index 3 would lie past
    // the end of the prices, and no offer is expected however much money there is.
    const struct {
        int money;
        int unlocked; // of the three skins, from the first
        const std::vector<Engine::Selectable*>* offers;
    } cases[] = {
        {999, 1, &none},   // one unlocked: the next costs 1000
        {1000, 1, &skins}, //
        {1499, 2, &none},  // two unlocked: 1500
        {1500, 2, &skins}, //
        {5000, 3, &none},  // nothing left to buy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " money, " << c.unlocked << " unlocked");
        // The rule was fetched once before the loop, so each call to offers has to read the money
        // and the unlock flags afresh.
        data->Money.SetValue(c.money);
        for (int id = 0; id < 3; ++id)
            collection->GetItem(id)->IsUnlocked = id < c.unlocked;
        EXPECT_EQ(lobbyRule->offers(*lobby), *c.offers);
    }

    auto* shop = Make<Gui::CollectionScreen>("Collection");
    shop->buyButton = MakeButton("Buy", {0, 0, 10, 10}, &shop->GetGameObject());
    const Autoplay::ScreenRule* shopRule = rules.Find(*shop);
    ASSERT_NE(shopRule, nullptr);
    // The screen was made with the default Screen mode, so the Dialog role does not come from its
    // display mode.
    EXPECT_EQ(rules.RoleOf(*shop), ScreenRole::Dialog);
    // Make left the screen inactive, and its button is offered only while it is shown.
    shop->GetGameObject().SetActive(true);
    EXPECT_EQ(shopRule->offers(*shop), (std::vector<Engine::Selectable*>{shop->buyButton.Get()}));
    // Only the button goes off while the screen stays active, so the rule has to check both.
    shop->buyButton->GetGameObject().SetActive(false); // the page has nothing locked
    EXPECT_TRUE(shopRule->offers(*shop).empty());
    shop->GetGameObject().SetActive(false);
}

} // namespace
} // namespace AutoplayTest
