// The fight's perk offers and stats panel: purchases, the blue and gray views, and the effect
// flags between the two systems.

#include "common/App.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/fight/PlayerPanelInfo.h"
#include "game/fight/PlayerUpgradeInfo.h"
#include "game/fight/SPlayerPanel.h"
#include "game/fight/SPlayerUpgradeSystem.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vellum::HyperCasualTemplate;
using Quillon::Common::App;

namespace {

// Counts how often its object was shown: an effect restarts each time.
class ShowCounter : public Engine::Component {
public:
    int shows = 0;
    // Runs whenever the object becomes active in the hierarchy, so a parent being shown counts too
    // if the object itself was left active. Comparisons made after a panel was hidden and shown
    // again therefore need a fresh reading of the count.
    void OnEnable() override { ++shows; }
};

Engine::Text* Label(Engine::GameObject* parent, const std::string& name) {
    return Engine::GameObject::Create(name, parent)->AddComponent<Engine::Text>();
}

// What a pointer can press: a button on a shown object.
void Press(Engine::Button* button) {
    // ASSERT_TRUE returns from Press only: a hidden button records a failure and gets no click,
    // but the calling test goes on to its own checks.
    ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << "a hidden button cannot be pressed";
    button->OnPointerClick(Engine::PointerEventData{});
}

// A perk offer wired the way the upgrade system expects it, built hidden so a test decides when it
// registers. The struct holds plain pointers and has no destructor, so the objects outlive it
// until something destroys the root.
struct Offer {
    Engine::GameObject* root = nullptr;
    Infos::PlayerUpgradeInfo* info = nullptr;
    Engine::Button* buyAttack = nullptr;
    Engine::Button* buyHealth = nullptr;
    std::vector<Engine::Text*> labels; // price and gain, blue then gray

    Offer() {
        root = Engine::GameObject::Create("Offer");
        // Hidden before the component is added: the info must not be enabled until its views,
        // buttons and labels are all set below.
        root->SetActive(false);
        info = root->AddComponent<Infos::PlayerUpgradeInfo>();
        info->AttackBluePerk = Engine::GameObject::Create("AttackBlue", root);
        info->HealthBluePerk = Engine::GameObject::Create("HealthBlue", root);
        info->AttackGrayPerk = Engine::GameObject::Create("AttackGray", root);
        info->HealthGrayPerk = Engine::GameObject::Create("HealthGray", root);
        // The button is a child of the blue view, so hiding that view also takes the button out of
        // reach; Press and the purchase table rely on this.
        buyAttack =
            Engine::GameObject::Create("Buy", info->AttackBluePerk.Get())->AddComponent<Engine::Button>();
        buyHealth =
            Engine::GameObject::Create("Buy", info->HealthBluePerk.Get())->AddComponent<Engine::Button>();
        info->ButtonUpgradeAttack() = buyAttack;
        info->ButtonUpgradeHealth() = buyHealth;
        info->PriceAttackTextBlue() = Label(info->AttackBluePerk.Get(), "Price");
        info->PriceHealthTextBlue() = Label(info->HealthBluePerk.Get(), "Price");
        info->RewardAttackTextBlue() = Label(info->AttackBluePerk.Get(), "Reward");
        info->RewardHealthTextBlue() = Label(info->HealthBluePerk.Get(), "Reward");
        info->PriceAttackTextGray() = Label(info->AttackGrayPerk.Get(), "Price");
        info->PriceHealthTextGray() = Label(info->HealthGrayPerk.Get(), "Price");
        info->RewardAttackTextGray() = Label(info->AttackGrayPerk.Get(), "Reward");
        info->RewardHealthTextGray() = Label(info->HealthGrayPerk.Get(), "Reward");
    }
    // "blue", "gray", or what is wrong with the four views.
    std::string Views() const {
        // ActiveSelf reads each view's own switch, so the answer does not depend on whether the
        // offer's root is shown.
        const bool attackBlue = info->AttackBluePerk->ActiveSelf(),
                   healthBlue = info->HealthBluePerk->ActiveSelf();
        const bool attackGray = info->AttackGrayPerk->ActiveSelf(),
                   healthGray = info->HealthGrayPerk->ActiveSelf();
        if (attackBlue && healthBlue && !attackGray && !healthGray) return "blue";
        if (!attackBlue && !healthBlue && attackGray && healthGray) return "gray";
        // Covers one perk blue while the other is gray, as well as both or neither view of a perk
        // being on. The constructor hides none of the four views, so "blue" or "gray" means the
        // system has set them.
        return "mixed";
    }
};

// A stats panel built hidden like Offer, with a counter on each effect so that a test can tell a
// replay from an effect that merely stays on.
struct Panel {
    Engine::GameObject* root = nullptr;
    Infos::PlayerPanelInfo* info = nullptr;
    ShowCounter* attackEffect = nullptr;
    ShowCounter* healthEffect = nullptr;

    Panel() {
        root = Engine::GameObject::Create("StatsPanel");
        root->SetActive(false);
        info = root->AddComponent<Infos::PlayerPanelInfo>();
        info->Money() = Label(root, "Money");
        info->Attack() = Label(root, "Attack");
        info->Health() = Label(root, "Health");
        // Added under a hidden root, so OnEnable has not run and the count starts at 0. An effect
        // left active here would count one as soon as the root was shown.
        attackEffect = Engine::GameObject::Create("AttackEffect", root)->AddComponent<ShowCounter>();
        healthEffect = Engine::GameObject::Create("HealthEffect", root)->AddComponent<ShowCounter>();
        // Effects stay hidden until an upgrade plays them.
        attackEffect->GetGameObject().SetActive(false);
        healthEffect->GetGameObject().SetActive(false);
        info->EffectUpgradeAttak() = &attackEffect->GetGameObject();
        info->EffectUpgradeHealth() = &healthEffect->GetGameObject();
        // A marker text: the stats test expects to find it unchanged after three purchases, which
        // shows that the money label is not written by the panel's system.
        info->Money()->SetText("untouched");
    }
    std::string AttackText() const { return info->Attack()->GetText(); }
    std::string HealthText() const { return info->Health()->GetText(); }
};

// Registers the three contracts and prepares both systems on one inactive object. Each test
// activates that object itself, so it can choose whether offers and panels appear before or after
// the systems start.
class PlayerUpgradesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto core = std::make_shared<Configs::CoreConfig>();
        core->minPriceForBuyPerk = 120;
        // The two gains differ so that a mix-up shows in the numbers: one attack purchase gives 25
        // + 7 = 32, one health purchase 100 + 12 = 112.
        core->upgradeAttackValue = 7;
        core->upgradeHealthValue = 12;
        config->CoreConfig.SetValue(core);
        data->Attack.SetValue(25);
        data->Health.SetValue(100);
        bag.Add(App::Common().Register(config));
        bag.Add(App::Common().Register(data));
        bag.Add(App::Common().Register(game));
        systems = Engine::GameObject::Create("App.Systems");
        systems->SetActive(false);
        upgrades = systems->AddComponent<Systems::SPlayerUpgradeSystem>();
        panels = systems->AddComponent<Systems::SPlayerPanel>();
    }
    void TearDown() override {
        // The systems go first, while their contracts are still registered; only then are the
        // registrations dropped.
        Engine::GameObject::DestroyImmediate(systems);
        bag.Clear();
        App::Common().Dispose();
    }

    // Declared first so that it is built before the driver that refers to it and destroyed after
    // all the members below.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    std::shared_ptr<Managers::CConfig> config = std::make_shared<Managers::CConfig>();
    std::shared_ptr<Managers::CData> data = std::make_shared<Managers::CData>();
    std::shared_ptr<Managers::CGame> game = std::make_shared<Managers::CGame>();
    Engine::SubscriptionBag bag;
    Engine::GameObject* systems = nullptr;
    Systems::SPlayerUpgradeSystem* upgrades = nullptr;
    Systems::SPlayerPanel* panels = nullptr;
};

} // namespace

// Sets no money and checks the labels of both views, so the texts must be filled in whether or not
// their view is the one on display.
TEST_F(PlayerUpgradesTest, OffersShowThePriceAndGainsOnBothViews) {
    Offer offer;
    offer.root->SetActive(true);
    systems->SetActive(true);
    for (auto* label : {offer.info->PriceAttackTextBlue().Get(), offer.info->PriceHealthTextBlue().Get(),
                        offer.info->PriceAttackTextGray().Get(), offer.info->PriceHealthTextGray().Get()})
        EXPECT_EQ(label->GetText(), "120") << label->GetGameObject().Path();
    for (auto* label : {offer.info->RewardAttackTextBlue().Get(), offer.info->RewardAttackTextGray().Get()})
        EXPECT_EQ(label->GetText(), "+7") << label->GetGameObject().Path();
    for (auto* label : {offer.info->RewardHealthTextBlue().Get(), offer.info->RewardHealthTextGray().Get()})
        EXPECT_EQ(label->GetText(), "+12") << label->GetGameObject().Path();
}

TEST_F(PlayerUpgradesTest, PurchasesPayThePriceForTheGainAndRefreshTheViews) {
    struct Case {
        const char* what;
        int money;
        bool attack; // which offer is bought
        const char* viewsBefore;
        int moneyAfter, attackAfter, healthAfter;
        const char* viewsAfter;
    };
    // The price is 120, and equality is enough: 120 buys and leaves 0, while 119 does not. The
    // view afterwards depends on what remains: 300 - 120 = 180 covers another purchase and stays
    // blue, 239 - 120 = 119 is one short and turns gray.
    const Case cases[] = {
        {"plenty, attack", 300, true, "blue", 180, 32, 100, "blue"},
        {"plenty, health", 300, false, "blue", 180, 25, 112, "blue"},
        {"exactly the price", 120, true, "blue", 0, 32, 100, "gray"},
        {"one purchase left", 239, false, "blue", 119, 25, 112, "gray"},
        {"too little", 119, true, "gray", 119, 25, 100, "gray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data->Money.SetValue(c.money);
        data->Attack.SetValue(25);
        data->Health.SetValue(100);
        Offer offer;
        offer.root->SetActive(true);
        // Started only after the money and the offer are in place, so the first views already
        // reflect this case.
        systems->SetActive(true);
        EXPECT_EQ(offer.Views(), c.viewsBefore);
        Engine::Button* button = c.attack ? offer.buyAttack : offer.buyHealth;
        // The buy buttons sit on the blue views: with too little money there is nothing to press.
        if (button->GetGameObject().ActiveInHierarchy()) Press(button);
        EXPECT_EQ(data->Money.Value(), c.moneyAfter);
        EXPECT_EQ(data->Attack.Value(), c.attackAfter);
        EXPECT_EQ(data->Health.Value(), c.healthAfter);
        EXPECT_EQ(offer.Views(), c.viewsAfter);
        // Stopping the systems lets the next case start them afresh. The offer must then be
        // destroyed by hand, or it would remain beside the next one.
        systems->SetActive(false);
        Engine::GameObject::DestroyImmediate(offer.root);
    }
}

// The money is checked again at the click, not just when the views are drawn. A refused click
// changes no data and raises no flag, but it does redraw the views, which turn gray.
TEST_F(PlayerUpgradesTest, AStaleBlueViewDoesNotBuyWhatTheMoneyNoLongerCovers) {
    data->Money.SetValue(500);
    Offer offer;
    offer.root->SetActive(true);
    systems->SetActive(true);
    ASSERT_EQ(offer.Views(), "blue");
    data->Money.SetValue(50); // spent elsewhere: the views are not redrawn for that
    ASSERT_EQ(offer.Views(), "blue");
    bool flagRaised = false;
    // Remembers any raise during the click. Reading the flag afterwards would not do, since a
    // raised flag can be cleared again before the click returns.
    auto watch = game->UpgradeAttackButton.SubscribeChanges([&](bool v) { flagRaised = flagRaised || v; });
    Press(offer.buyAttack);
    EXPECT_EQ(data->Money.Value(), 50);
    EXPECT_EQ(data->Attack.Value(), 25);
    EXPECT_FALSE(flagRaised);
    EXPECT_EQ(offer.Views(), "gray");
}

TEST_F(PlayerUpgradesTest, TheStatsPanelFollowsThePlayerDataAndPlaysTheEffectOfEachPurchase) {
    // Enough for all three purchases, 3 x 120 = 360, so the views stay blue and the buttons can be
    // pressed throughout.
    data->Money.SetValue(1000);
    Offer offer;
    Panel panel;
    std::vector<bool> flagValues;
    // Subscribed before the systems start, so the list also catches any change made at start-up.
    // The exact four entries expected later leave no room for one.
    auto watch = game->UpgradeAttackButton.SubscribeChanges([&](bool v) { flagValues.push_back(v); });
    offer.root->SetActive(true);
    panel.root->SetActive(true);
    systems->SetActive(true);
    EXPECT_EQ(panel.AttackText(), "25");
    EXPECT_EQ(panel.HealthText(), "100");
    EXPECT_EQ(panel.attackEffect->shows, 0);

    Press(offer.buyAttack);
    Press(offer.buyAttack); // two quick purchases: two counts up, two restarts
    // 25 + 7 + 7 = 39: the second purchase builds on the first.
    EXPECT_EQ(panel.AttackText(), "39");
    // The effect is still on when the second purchase comes, and activating an active object does
    // not run OnEnable. A count of 2 therefore needs the effect to be switched off and on again.
    EXPECT_EQ(panel.attackEffect->shows, 2);
    EXPECT_TRUE(panel.attackEffect->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel.healthEffect->shows, 0);
    // Raised by the purchase, cleared by the panel before the click is over.
    EXPECT_EQ(flagValues, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(game->UpgradeAttackButton.Value());

    Press(offer.buyHealth);
    EXPECT_EQ(panel.HealthText(), "112");
    EXPECT_EQ(panel.healthEffect->shows, 1);
    EXPECT_FALSE(game->UpgradeHealthButton.Value());
    EXPECT_EQ(panel.info->Money()->GetText(), "untouched");

    data->Health.SetValue(300); // any change of the data, not only purchases
    EXPECT_EQ(panel.HealthText(), "300");
}

TEST_F(PlayerUpgradesTest, AFlagRaisedWithoutAPanelPlaysWhenTheNextPanelRegisters) {
    Panel panel;
    // The panel object exists but its root is hidden, so it has not registered and the system has
    // nothing to play the effect on.
    systems->SetActive(true);
    game->UpgradeHealthButton.SetValue(true);
    EXPECT_TRUE(game->UpgradeHealthButton.Value()); // nobody to play it yet
    panel.root->SetActive(true);
    // Registering plays the waiting flag once and clears it. The attack flag was not raised, so
    // its effect stays still.
    EXPECT_EQ(panel.healthEffect->shows, 1);
    EXPECT_EQ(panel.attackEffect->shows, 0);
    EXPECT_FALSE(game->UpgradeHealthButton.Value());
}

TEST_F(PlayerUpgradesTest, InfosRegisteredBeforeTheSystemsAreHandedOverWhenTheContractsArrive) {
    // The systems start first and wait for their contracts, as on a level's first start.
    bag.Clear();
    // Together with the cleared bag this undoes the registrations made in SetUp, so the systems
    // start without any contract.
    App::Common().Dispose();
    // Covers exactly one purchase: 130 - 120 = 10 is left, which turns the views from blue to gray
    // at the end.
    data->Money.SetValue(130);
    Offer offer;
    Panel panel;
    offer.root->SetActive(true);
    panel.root->SetActive(true);
    systems->SetActive(true);
    EXPECT_EQ(panel.AttackText(), "");
    bag.Add(App::Common().Register(game));
    bag.Add(App::Common().Register(data));
    // Two of the three contracts are not enough: the panel registered long ago but is still not
    // written.
    EXPECT_EQ(panel.AttackText(), "");
    // The last contract completes the set, and the offer and panel that were already waiting are
    // filled in without being shown again.
    bag.Add(App::Common().Register(config));
    EXPECT_EQ(panel.AttackText(), "25");
    EXPECT_EQ(offer.Views(), "blue");
    Press(offer.buyAttack);
    EXPECT_EQ(panel.AttackText(), "32");
    EXPECT_EQ(offer.Views(), "gray");
}

TEST_F(PlayerUpgradesTest, APanelShownAgainDuringALevelIsFollowedOnceAndNotAfterTheLevel) {
    data->Money.SetValue(1000);
    Offer offer;
    Panel panel;
    offer.root->SetActive(true);
    panel.root->SetActive(true);
    systems->SetActive(true);
    // Hiding has to end the first link to the panel. If showing it again merely added a second
    // one, the single purchase below could replay the effect twice.
    panel.root->SetActive(false); // the screen hides the panel and shows it again
    panel.root->SetActive(true);
    Press(offer.buyAttack);
    EXPECT_EQ(panel.attackEffect->shows, 1) << "one purchase, one replay";
    EXPECT_EQ(panel.AttackText(), "32");

    panel.root->SetActive(false);
    data->Attack.SetValue(90); // while hidden the panel is not written
    EXPECT_EQ(panel.AttackText(), "32");
    panel.root->SetActive(true);
    EXPECT_EQ(panel.AttackText(), "90") << "brought up to date when it comes back";

    const int shows = panel.attackEffect->shows; // showing the panel showed the effect too
    // The panel stays visible while the systems stop, so the checks below show that its links end
    // with the systems and not just with its own hiding.
    systems->SetActive(false); // the level is over
    data->Attack.SetValue(120);
    game->UpgradeAttackButton.SetValue(true);
    EXPECT_EQ(panel.AttackText(), "90");
    EXPECT_EQ(panel.attackEffect->shows, shows);
    // With the systems off nothing plays or clears the flag, so it stays raised, just as it does
    // when no panel is registered.
    EXPECT_TRUE(game->UpgradeAttackButton.Value()) << "kept for the next level's panel";
}
