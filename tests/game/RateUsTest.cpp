// When the game asks the player to rate it.

#include "GameTestSupport.h"

using namespace GameTest;

namespace {
class RateUsTest : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        modules.RegisterAll();
        rig = std::make_unique<Rig>(Rig::Parts{.collection = true, .rateUs = true});
        data = Rig::Get<CData>();
        rateUs = Rig::Get<CRateUs>();
        ASSERT_NE(rateUs, nullptr);
    }
    void TearDown() override {
        rig.reset();
        ManagersTest::TearDown();
    }
    int Dialogs() const {
        // Counts shows by both name and mode, so the same window shown in another display mode is
        // left out.
        int n = 0;
        for (const auto& s : modules.guiManager.shows)
            if (s.Name == "RateUsStandIn" && s.Mode == Vellum::Gui::DisplayMode::DialogHideScreen) ++n;
        return n;
    }
    Modules modules;
    std::unique_ptr<Rig> rig;
    std::shared_ptr<CData> data;
    std::shared_ptr<CRateUs> rateUs;
};
} // namespace

TEST_F(RateUsTest, TheCheckOpensTheDialogAtPositiveMultiplesOfTheFrequency) {
    // rateUsFrequency is 5 in the fixture.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {4, 0}, {5, 1}, {6, 0}, {10, 1}, {-5, 0}};
    // Zero and -5 are multiples of 5 as well, so a bare remainder test would open a dialog for
    // both; the expected zeros rule that out.
    for (auto [level, dialogs] : cases) {
        // Shows pile up from call to call. Without the clearing, level 6 would still count the
        // dialog that level 5 opened.
        modules.guiManager.shows.clear();
        data->CurrentLevelNumber.SetValue(level);
        rateUs->RateUsCheck.Execute();
        EXPECT_EQ(Dialogs(), dialogs) << "level " << level;
    }
}

TEST_F(RateUsTest, TheSettingsButtonOpensTheDialogAtAnyLevel) {
    for (int level : {0, 3, 5}) {
        data->CurrentLevelNumber.SetValue(level);
        rateUs->RateUs.Execute();
    }
    // Nothing clears the shows here, so the count is the sum over the loop: one dialog each for 0,
    // 3 and 5.
    EXPECT_EQ(Dialogs(), 3);
}
