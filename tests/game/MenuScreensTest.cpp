// The settings menu, the rate-us dialog, the upgrade button and the developer panel over the
// real templates.

#include "graphics/ImageEffects.h"
#include "MenuTestSupport.h"

#include "engine/core/Application.h"
#include "engine/display/Input.h"
#include "engine/platform/Devices.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/ui/Toggle.h"
#include "game/DeveloperMode.h"
#include "game/managers/StoredData.h"
#include "game/screens/DevPanel.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/RateUsScreen.h"
#include "game/screens/SettingsMenu.h"
#include "game/screens/UpgradeButton.h"

using namespace MenuTest;
using Vellum::GameGraphics::Quality;
using Vellum::Gui::DisplayMode;
using namespace Vellum::HyperCasualTemplate::Gui;
namespace StoredData = Vellum::HyperCasualTemplate::Managers::StoredData;

namespace {

using SettingsMenuTest = MenuScreensTest;

// Starts with sound on and vibration off, so a menu that drew both switches alike would fail on
// one of them. The test then checks both directions: a tap on a switch writes the setting, and a
// setting written elsewhere moves the switch.
TEST_F(SettingsMenuTest, TheGearFlipsThePanelAndTheSwitchesFollowAndChangeTheSettings) {
    Start();
    data->SoundEnabled.SetValue(true);
    vibrations->VibrationsEnabled.SetValue(false);
    auto* menu = Show<SettingsMenu>(DisplayMode::Persistent);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->soundToggle->IsOn());
    EXPECT_FALSE(menu->vibroToggle->IsOn());
    // Each switch's binding hears its current state once when bound, but opening the menu
    // neither clicks nor buzzes: only the player's presses do.
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(vibrationIds.empty());

    EXPECT_FALSE(menu->settingsMenu->ActiveSelf());
    Tap(menu->settingsButton.Get());
    ASSERT_TRUE(menu->settingsMenu->ActiveSelf());
    // The gear's own tap may have left entries in both lists; clearing them means the exact
    // comparisons below count only the two switch presses.
    sounds.clear();
    vibrationIds.clear();
    Tap(menu->soundToggle.Get());
    EXPECT_FALSE(data->SoundEnabled.Value());
    Tap(menu->vibroToggle.Get());
    EXPECT_TRUE(vibrations->VibrationsEnabled.Value());
    // One click and one buzz with id 0 per switch press. The first press comes while vibration is
    // still off, and the second after the first has turned sound off, so both lists record what
    // was requested whatever the settings say.
    EXPECT_EQ(vibrationIds, (std::vector<int>{0, 0}));
    EXPECT_EQ(sounds, (std::vector<SoundType>{SoundType::ButtonClick, SoundType::ButtonClick}));
    // Set elsewhere, shown here.
    data->SoundEnabled.SetValue(true);
    EXPECT_TRUE(menu->soundToggle->IsOn());
    Tap(menu->rateUsButton.Get());
    EXPECT_EQ(rateUsRequests, 1);
    Tap(menu->settingsButton.Get());
    EXPECT_FALSE(menu->settingsMenu->ActiveSelf());
}

// The lobby carries its own settings menu, so the menu has to be bound again on the second opening
// and not just on the first. Sound is set to true on opening 0 and to false on opening 1; a switch
// left as the first opening had it would fail the second time round.
TEST_F(SettingsMenuTest, InsideTheLobbyItIsSetUpEachTimeTheLobbyOpens) {
    Start();
    for (int opening = 0; opening < 2; ++opening) {
        auto* lobby = Show<LobbyScreen>(DisplayMode::Screen);
        ASSERT_NE(lobby, nullptr);
        auto* menu = lobby->GetGameObject().GetComponentInChildren<SettingsMenu>();
        ASSERT_NE(menu, nullptr);
        data->SoundEnabled.SetValue(opening == 0);
        EXPECT_EQ(menu->soundToggle->IsOn(), opening == 0) << "opening " << opening;
        Tap(menu->settingsButton.Get());
        EXPECT_TRUE(menu->settingsMenu->ActiveSelf()) << "opening " << opening;
        // The second press folds the panel again, so each pass ends with it closed and the next
        // pass's first press has to open it.
        Tap(menu->settingsButton.Get());
        manager->CloseAll();
        // Closing takes some frames; they run out here so the next pass shows a lobby after the
        // old one has gone.
        Frames(60);
    }
}

// Puts a recording opener in place of the device's, so a test can read which addresses would have
// been opened while nothing leaves the process. Devices is shared by all tests, hence the reset in
// TearDown.
class RateUsScreenTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        auto opener = std::make_unique<Engine::RecordingUrlOpener>();
        // The pointer is taken before the move, which leaves opener null. Devices then owns the
        // recorder and urls only borrows it, so it must not be used once the devices are reset.
        urls = opener.get();
        Engine::Devices::SetUrlOpener(std::move(opener));
    }
    void TearDown() override {
        Engine::Devices::ResetToHeadless();
        MenuScreensTest::TearDown();
    }
    Engine::RecordingUrlOpener* urls = nullptr;
};

TEST_F(RateUsScreenTest, TheBuildsStorePageIsAnHttpsAddress) {
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means the address has this prefix and anything else gives npos.
    EXPECT_EQ(StorePageUrl().rfind("https://", 0), 0u) << StorePageUrl();
    EXPECT_TRUE(Engine::IUrlOpener::IsAcceptable(StorePageUrl()));
}

struct StoreCase {
    const char* url;
    bool opened;
};

// RateUsScreenTest already derives from the gtest Test class, so only the parameter interface is
// mixed in; TestWithParam would bring in a second Test base.
class RateUsAddressTest : public RateUsScreenTest, public ::testing::WithParamInterface<StoreCase> {};

// Runs once per address. An accepted one reaches the opener exactly once and logs no error; a
// refused one never reaches it and logs exactly one error that quotes the address. The click sound
// and the closing of the dialog are the same in both cases.
TEST_P(RateUsAddressTest, TheRateButtonOpensOnlyAnHttpsStorePageAndClosesEitherWay) {
    Start();
    Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
    std::vector<std::string> errors;
    // The handler writes to errors by reference. Being declared after that vector, the
    // subscription is destroyed before it.
    auto logged = Engine::Debug::MessageReceived().Subscribe([&](const Engine::LogMessage& m) {
        if (m.Type == Engine::LogType::Error) errors.push_back(m.Text);
    });
    auto* dialog = Show<RateUsScreen>(DisplayMode::DialogHideScreen);
    ASSERT_NE(dialog, nullptr);
    // Replaces the build's own store page for this dialog, so it has to come before the tap.
    dialog->SetStorePageUrl(GetParam().url);
    Tap(dialog->rateUsButton.Get());
    Vellum::Utils::VellumLog::SetDevelopmentOutput(false);
    EXPECT_EQ(urls->Opened(),
              GetParam().opened ? std::vector<std::string>{GetParam().url} : std::vector<std::string>{});
    EXPECT_EQ(errors.size(), GetParam().opened ? 0u : 1u);
    // A failed EXPECT above does not stop the test, so the emptiness check keeps errors[0] from
    // being read when nothing was logged.
    if (!GetParam().opened && !errors.empty()) EXPECT_NE(errors[0].find(GetParam().url), std::string::npos);
    EXPECT_EQ(sounds, std::vector<SoundType>{SoundType::ButtonClick});
    Frames(60);
    EXPECT_EQ(manager->TryGet<RateUsScreen>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Addresses, RateUsAddressTest,
                         ::testing::Values(StoreCase{"https://store.example/app?id=quiz.brawl", true},
                                           StoreCase{"http://store.example/app", false},
                                           StoreCase{"file:///etc/passwd", false},
                                           StoreCase{"javascript:alert(1)", false}, StoreCase{"", false}),
                         [](const ::testing::TestParamInfo<StoreCase>& info) {
                             // gtest wants unique names made of letters and digits, which an
                             // address is not. The index keeps the refused cases apart: the names
                             // run Https0, Refused1, up to Refused4.
                             return std::string(info.param.opened ? "Https" : "Refused") +
                                    std::to_string(info.index);
                         });

TEST_F(RateUsScreenTest, BackClosesWithoutOpeningAnything) {
    Start();
    auto* dialog = Show<RateUsScreen>(DisplayMode::DialogHideScreen);
    ASSERT_NE(dialog, nullptr);
    Tap(dialog->backButton.Get());
    Frames(60);
    EXPECT_TRUE(urls->Opened().empty());
    EXPECT_EQ(manager->TryGet<RateUsScreen>(), nullptr);
    EXPECT_EQ(sounds, std::vector<SoundType>{SoundType::ButtonClick});
}

class UpgradeButtonTest : public MenuScreensTest {
protected:
    // Builds the button from its template under the menu scene's static canvas, so Start() must
    // have run first. Returns null when the template or its component is missing, which callers
    // assert on before using it.
    UpgradeButton* Place(int id) {
        Engine::ContentIssues issues;
        auto* object =
            Engine::Instantiate("gui/parts/UpgradeButton.json",
                                Engine::GameObject::FindInScenes("MenuScene/StaticCanvas"), &issues);
        EXPECT_TRUE(issues.empty());
        auto* button = object ? object->GetComponent<UpgradeButton>() : nullptr;
        // Init is awaitable; its handle is kept in the fixture so that it outlives this call, and
        // the frame below gives it a chance to run.
        if (button) init = button->Init(id);
        Frames(1);
        return button;
    }
    std::string Stored() { return Engine::Preferences::Store().GetString(StoredData::UpgradeLevelsKey); }
    Engine::Awaitable<> init;
};

// Buys upgrade 1 from the bottom to the top. Stored levels count from 0 and the label shows one
// more, so level 1 reads "LEVEL 2"; four prices therefore make five levels, ending at stored level
// 4, "LEVEL 5".
TEST_F(UpgradeButtonTest, SellsEachLevelWhileAffordableAndEndsAtMax) {
    startMoney = 99;
    Start();
    auto* button = Place(1); // prices 100, 200, 400, 800
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->levelLabel->GetText(), "LEVEL 1");
    EXPECT_EQ(button->price->GetText(), "100");
    EXPECT_FALSE(button->buyButton->Interactable());
    Tap(button->buyButton.Get());
    EXPECT_EQ(data->Money.Value(), 99) << "nothing is sold below the price";

    data->Money.SetValue(100);
    EXPECT_TRUE(button->buyButton->Interactable());
    Tap(button->buyButton.Get());
    EXPECT_EQ(data->Money.Value(), 0);
    EXPECT_EQ((*data->UpgradeLevels)[1], 1);
    // A purchase must touch its own upgrade only; the neighbour with id 0 stays where it was.
    EXPECT_EQ((*data->UpgradeLevels)[0], 0);
    EXPECT_NE(Stored().find('1'), std::string::npos) << Stored();
    EXPECT_EQ(button->levelLabel->GetText(), "LEVEL 2");
    EXPECT_EQ(button->price->GetText(), "200");
    EXPECT_FALSE(button->buyButton->Interactable());

    // Exactly the sum of the three remaining prices: 1400 falls to 1200, then 800, then 0. A wrong
    // price at any step would leave money over or block a purchase.
    data->Money.SetValue(200 + 400 + 800);
    for (int level = 2; level <= 4; ++level)
        Tap(button->buyButton.Get());
    EXPECT_EQ(data->Money.Value(), 0);
    EXPECT_EQ((*data->UpgradeLevels)[1], 4);
    EXPECT_TRUE(button->IsMax());
    EXPECT_EQ(button->levelLabel->GetText(), "LEVEL 5");
    EXPECT_TRUE(button->maxButton->ActiveSelf());
    EXPECT_FALSE(button->buyButton->GetGameObject().ActiveSelf());

    // At the top, money changes nothing.
    data->Money.SetValue(100000);
    // The handler is also called directly, so the maxed button has to stay as it is however the
    // news of the money arrives.
    button->OnMoneyChanged(100000);
    EXPECT_TRUE(button->maxButton->ActiveSelf());
    EXPECT_FALSE(button->buyButton->GetGameObject().ActiveSelf());
    EXPECT_EQ((*data->UpgradeLevels)[1], 4);
    EXPECT_EQ(data->Money.Value(), 100000);
}

class DevPanelTest : public MenuScreensTest {
protected:
    // Start() comes first, so a test that wants a certain startMoney has to set it before calling
    // this.
    DevPanel* Open() {
        Start();
        auto* panel = Show<DevPanel>(DisplayMode::DialogAddFront);
        Frames(2);
        return panel;
    }
};

TEST_F(DevPanelTest, LevelButtonsMoveTheLevelAndReloadItAnew) {
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    data->CurrentLevelNumber.SetValue(4);
    Tap(panel->nextLevelButton.Get());
    EXPECT_EQ(data->CurrentLevelNumber.Value(), 5);
    EXPECT_EQ(restarts, std::vector<bool>{true});
    Tap(panel->previousLevelButton.Get());
    Tap(panel->previousLevelButton.Get());
    EXPECT_EQ(data->CurrentLevelNumber.Value(), 3);
    EXPECT_EQ(restarts, (std::vector<bool>{true, true, true}));
    // The store must hold the level after the last press, 4 to 5 to 4 to 3, and not just the value
    // in memory.
    EXPECT_EQ(Engine::Preferences::Store().GetInt(StoredData::CurrentLevelNumberKey), 3);
}

TEST_F(DevPanelTest, AddMoneyAddsFiveHundredAndStoresIt) {
    startMoney = 20;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    Tap(panel->addMoneyButton.Get());
    EXPECT_EQ(data->Money.Value(), 520);
    EXPECT_EQ(sounds, std::vector<SoundType>{SoundType::ButtonClick});
    EXPECT_EQ(vibrationIds, std::vector<int>{0});
    EXPECT_EQ(Engine::Preferences::Store().GetInt(StoredData::MoneyKey), 520);
}

TEST_F(DevPanelTest, QualityCyclesThroughEveryLevelBackToTheFirstNamingEach) {
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->qualityText->GetText(), "Low");
    std::vector<std::string> shown;
    // Four quality levels, so the fourth press has to wrap round to the "Low" the panel opened
    // with.
    for (int press = 0; press < 4; ++press) {
        Tap(panel->qualityButton.Get());
        shown.push_back(panel->qualityText->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Medium", "High", "Ultra", "Low"}));
    EXPECT_EQ(quality.level, Quality::Low);
}

TEST_F(DevPanelTest, ResetErasesTheStoreAndQuits) {
    startMoney = 700;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Without the key being there beforehand, its absence after the reset would prove nothing.
    ASSERT_TRUE(Engine::Preferences::Store().HasKey(StoredData::MoneyKey));
    Tap(panel->resetButton.Get());
    EXPECT_FALSE(Engine::Preferences::Store().HasKey(StoredData::MoneyKey));
    EXPECT_FALSE(Engine::Preferences::Store().HasKey(StoredData::FirstRunKey))
        << "the next start is a first start";
    // Quitting is only requested, so the test process carries on and can read the flag.
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(DevPanelTest, CloseClosesThePanel) {
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    Tap(panel->closeButton.Get());
    Frames(60);
    EXPECT_EQ(manager->TryGet<DevPanel>(), nullptr);
}

TEST_F(DevPanelTest, TheDebugOptionsCloseThePanelAndEraseTheStoreButNotWhatIsInMemory) {
    startMoney = 300;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    DebugPanelOptions::ErasePreferences();
    EXPECT_FALSE(Engine::Preferences::Store().HasKey(StoredData::MoneyKey));
    // Erasing clears the stored keys alone; the running game keeps its 300.
    EXPECT_EQ(data->Money.Value(), 300);
    DebugPanelOptions::CloseDebugPanel();
    Frames(60);
    EXPECT_EQ(manager->TryGet<DevPanel>(), nullptr);
}

TEST_F(DevPanelTest, F12OpensAndClosesThePanelInDeveloperRunsOnly) {
    Start();
    auto* key = manager->GetGameObject().AddComponent<DevPanelKey>();
    ASSERT_NE(key, nullptr);
    // Down and up are reported before any frame runs, so one call is one complete press; the
    // frames after it let the panel react.
    auto pressF12 = [this] {
        Engine::Input::ReportKeyDown(Engine::Key::F12);
        Engine::Input::ReportKeyUp(Engine::Key::F12);
        Frames(30);
    };
    // Set explicitly, so the first half does not depend on the mode an earlier test left behind.
    Vellum::HyperCasualTemplate::DeveloperMode::SetEnabled(false);
    pressF12();
    EXPECT_EQ(manager->TryGet<DevPanel>(), nullptr) << "never in normal play";
    EXPECT_EQ(manager->GetGameObject().GetComponent<::Screenshot>(), nullptr)
        << "the screenshot tool takes Return and Space: developer runs only";
    Vellum::HyperCasualTemplate::DeveloperMode::SetEnabled(true);
    pressF12();
    EXPECT_NE(manager->TryGet<DevPanel>(), nullptr);
    EXPECT_NE(manager->GetGameObject().GetComponent<::Screenshot>(), nullptr);
    pressF12();
    // With the 30 frames inside pressF12 this makes 60, the same wait the other closing tests use.
    Frames(30);
    EXPECT_EQ(manager->TryGet<DevPanel>(), nullptr);
    // The mode is static and would otherwise stay on for the tests that follow.
    Vellum::HyperCasualTemplate::DeveloperMode::SetEnabled(false);
}

} // namespace
