// The round banner: "ROUND n" up to "FINAL ROUND", its two animation states, and the round
// label it leaves in the top panel.

#include "GameTestSupport.h"
#include "LevelFlowTestSupport.h"

namespace LevelFlowTest {
namespace {

using RoundBannerTest = LevelFlowTest;

// Reads the state on animator layer 0. The label's own object must carry the Animator, since the
// component is used without a null check.
std::string StateOf(const Engine::Text& label) {
    return label.GetGameObject().GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).Name;
}

TEST_F(RoundBannerTest, BannersCountTheRoundsUpToTheFinalOneAndLeaveTheRoundInTheTopPanel) {
    // The two lists are matched by index: the loop runs over banners and reads labels at the same
    // position, so both need one entry per round.
    struct Case {
        int roundCount;
        std::vector<std::string> banners, labels;
    };
    const Case cases[] = {
        {5,
         {"ROUND 1", "ROUND 2", "ROUND 3", "ROUND 4", "FINAL ROUND"},
         {"Round 1", "Round 2", "Round 3", "Round 4", "Final Round"}},
        {3, {"ROUND 1", "ROUND 2", "FINAL ROUND"}, {"Round 1", "Round 2", "Final Round"}},
        {1, {"FINAL ROUND"}, {"Final Round"}},
    };
    auto* group = informer->GetGameObject().GetComponent<Engine::CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundCount);
        SetRoundCount(c.roundCount);
        // A fresh capture for each case keeps the count of RESETLEVNUM at 1; one shared capture
        // would reach 2 in the second case.
        GameTest::LogCapture log;
        for (std::size_t i = 0; i < c.banners.size(); ++i) {
            SCOPED_TRACE(i);
            // The label is switched on by hand so that finding it inactive below shows that
            // ShowInfoRound hid it.
            roundLabel->GetGameObject().SetActive(true);
            // The count goes up before the banner is shown, so the first banner after a reset
            // reads round 1, not 0.
            informer->UpRoundNumber();
            informer->ShowInfoRound();
            EXPECT_EQ(informer->roundNumber, static_cast<int>(i) + 1);
            EXPECT_TRUE(log.Contains("roundNumber " + std::to_string(i + 1)));
            // The big banner replaces the top panel's label.
            EXPECT_EQ(bannerText->GetText(), c.banners[i]);
            EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
            EXPECT_FALSE(roundLabel->GetGameObject().ActiveSelf());
            Frames(1);
            EXPECT_EQ(StateOf(*bannerText), "RoundNumber");
            // The banner's end is pinned between two checks. About 2.0 s in, the finishing state
            // has begun but the banner is still opaque; about 2.4 s in, its alpha is 0 and the top
            // label is back.
            Seconds(2.0);
            EXPECT_EQ(StateOf(*bannerText), "RoundNumberFinish");
            EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
            EXPECT_FALSE(roundLabel->GetGameObject().ActiveSelf());
            Seconds(0.4);
            EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
            EXPECT_TRUE(roundLabel->GetGameObject().ActiveSelf());
            EXPECT_EQ(roundLabel->GetText(), c.labels[i]);
            Seconds(0.5);
        }
        // Without the reset the next case would go on counting: after the five-round case its
        // first banner would be round 6.
        informer->ResetRoundNumber();
        EXPECT_EQ(informer->roundNumber, 0);
        EXPECT_EQ(log.Count("RESETLEVNUM"), 1);
    }
}

TEST_F(RoundBannerTest, ANewBannerCutsTheOneStillShowingShort) {
    informer->UpRoundNumber();
    informer->ShowInfoRound();
    // The second banner starts at 1.0 s. At 2.5 s the first would be over, as a banner lasts less
    // than about 2.4 s, while the second is only 1.5 s old. At 3.5 s the second has ended too.
    Seconds(1.0);
    informer->UpRoundNumber();
    informer->ShowInfoRound();
    // The first banner's end would have come now; the second one is still up.
    Seconds(1.5);
    EXPECT_EQ(bannerText->GetText(), "ROUND 2");
    EXPECT_FLOAT_EQ(informer->GetGameObject().GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_FALSE(roundLabel->GetGameObject().ActiveSelf());
    Seconds(1.0);
    EXPECT_EQ(roundLabel->GetText(), "Round 2");
}

TEST_F(RoundBannerTest, ALevelWonInRoundThreeKeepsRoundThreeUpUntilTheClosingHidesIt) {
    MakeLevel();
    rounds->script.assign(3, RoundScript{true, false});
    rounds->playerDamage = 34;
    // Text and visibility are noted at the moment each round completes, because by the time the
    // run returns the closing has already hidden the label.
    std::vector<std::pair<std::string, bool>> labelAtRoundEnd;
    // Subscribed before StartLevel so that the end of round 1 is not missed.
    bag.Add(game->Game_State.Subscribe([&](const std::string& state) {
        if (state == "RoundComplete")
            labelAtRoundEnd.emplace_back(roundLabel->GetText(), roundLabel->GetGameObject().ActiveSelf());
    }));
    StartLevel();
    RunUntilCompleted();
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Round 1", true}, {"Round 2", true}, {"Round 3", true}};
    EXPECT_EQ(labelAtRoundEnd, expected);
    EXPECT_EQ(Count("SessionFinishWin"), 1);
    // Closing only deactivates the label; its last text stays in place.
    EXPECT_FALSE(roundLabel->GetGameObject().ActiveSelf());
    EXPECT_EQ(roundLabel->GetText(), "Round 3");
    // "Finish" reset the count for the next level.
    EXPECT_EQ(informer->roundNumber, 0);
}

} // namespace
} // namespace LevelFlowTest
