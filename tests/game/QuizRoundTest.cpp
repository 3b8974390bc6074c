#include "QuizRig.h"

#include <set>

namespace QuizTest {
namespace {

constexpr long c_Frames = 400; // 50 s at 1/8 s a frame: more than any round takes
const std::string c_Win = "sprites/block_win.png";
const std::string c_Fail = "sprites/block_fail.png";
const std::string c_Default = "sprites/block_default.png";

class QuizRound : public QuizRig {
protected:
    // Frames until the answer phase is over; the time it ended.
    double RunToPhaseEnd() {
        EXPECT_TRUE(driver.RunUntil([this] { return quiz->endSessia; }, c_Frames));
        return Now();
    }
    void RunTo(double time) {
        while (Now() < time - 1e-9)
            driver.Frame();
    }
    std::set<int> ButtonsShowing(const std::string& sprite) const {
        std::set<int> out;
        for (int n = 1; n <= 4; ++n)
            if (buttons[static_cast<std::size_t>(n - 1)].Sprite() == sprite) out.insert(n);
        return out;
    }
    std::set<int> ArrowsShown(bool player) const {
        std::set<int> out;
        for (int n = 1; n <= 4; ++n) {
            const Button& b = buttons[static_cast<std::size_t>(n - 1)];
            if ((player ? b.playerArrow : b.enemyArrow)->ActiveSelf()) out.insert(n);
        }
        return out;
    }
    // One round: the player taps at once, the opponent answers after 2 s.
    void PlayQuickRound(int rightOn, int playerPick, char opponent) {
        quiz->answers = {opponent};
        Script(rightOn, 2);
        StartRound();
        Click(playerPick);
        ASSERT_TRUE(driver.RunUntil([this] { return Fought(); }, c_Frames));
    }
};

bool SameAnswer(const AnswerRecord& a, const AnswerRecord& b) {
    return a.isPlayer == b.isPlayer && a.button == b.button && a.right == b.right;
}

// After the answer phase: 1 s with the picks' arrows only, then the wrong picks red, 1 s later
// the right answer green whoever picked it, 1 s later everything reset and "StartFight". Who
// answered right is on the level; the fight log hears each answer.
TEST_F(QuizRound, RevealMarksPicksThenWrongThenRight) {
    struct Case {
        const char* name;
        int rightOn;
        int playerPick; // 0: the player does not answer
        char opponent;
        std::set<int> red;
        std::set<int> playerArrow, enemyArrow;
        bool playerWins, enemyWins;
        std::vector<AnswerRecord> answers;
    };
    const Case cases[] = {
        {"both pick the same wrong button",
         1,
         4,
         'w',
         {4},
         {4},
         {4},
         false,
         false,
         {{true, 4, false}, {false, 4, false}}},
        {"nobody picks the right answer",
         2,
         1,
         'w',
         {1, 4},
         {1},
         {4},
         false,
         false,
         {{true, 1, false}, {false, 4, false}}},
        {"both right", 3, 3, 'r', {}, {3}, {3}, true, true, {{true, 3, true}, {false, 3, true}}},
        {"no tap; the right answer on the last button",
         4,
         0,
         'w',
         {3},
         {},
         {3},
         false,
         false,
         {{false, 3, false}}},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadTable();
        answered.clear();
        level->playerWinRound = level->enemyWinRound = false;
        quiz->answers = {c.opponent};
        Script(c.rightOn, 2);
        StartRound();
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(buttons[static_cast<std::size_t>(n - 1)].Right(), n == c.rightOn) << "button " << n;
        if (c.playerPick) Click(c.playerPick);
        const double end = RunToPhaseEnd();

        RunTo(end + 0.5);
        const std::size_t wrongPicks =
            (c.playerPick && c.playerPick != c.rightOn ? 1u : 0u) + (c.opponent == 'w');
        EXPECT_EQ(quiz->choiceWrongButtons.size(), wrongPicks);
        EXPECT_EQ(ArrowsShown(true), c.playerArrow);
        EXPECT_EQ(ArrowsShown(false), c.enemyArrow);
        EXPECT_TRUE(ButtonsShowing(c_Fail).empty());
        EXPECT_FALSE(group->Interactable());
        RunTo(end + 1.5);
        EXPECT_EQ(ButtonsShowing(c_Fail), c.red);
        EXPECT_TRUE(ButtonsShowing(c_Win).empty());
        EXPECT_TRUE(quiz->choiceWrongButtons.empty());
        RunTo(end + 2.5);
        EXPECT_EQ(ButtonsShowing(c_Win), std::set<int>{c.rightOn});
        EXPECT_EQ(ButtonsShowing(c_Fail), c.red);
        EXPECT_FALSE(Fought());

        ASSERT_TRUE(driver.RunUntil([this] { return Fought(); }, c_Frames));
        EXPECT_NEAR(Now() - end, 3.0, 0.3);
        EXPECT_EQ(ButtonsShowing(c_Default), (std::set<int>{1, 2, 3, 4}));
        EXPECT_TRUE(ArrowsShown(true).empty());
        EXPECT_TRUE(ArrowsShown(false).empty());
        for (const Button& b : buttons) {
            EXPECT_EQ(b.button->GetGameObject().Tag(), "Untagged");
            EXPECT_TRUE(b.button->Interactable());
        }
        EXPECT_FALSE(quiz->playerGetChoice || quiz->enemyGetChoice || quiz->endSessia);
        EXPECT_EQ(level->playerWinRound, c.playerWins);
        EXPECT_EQ(level->enemyWinRound, c.enemyWins);
        ASSERT_EQ(answered.size(), c.answers.size());
        for (std::size_t i = 0; i < answered.size(); ++i)
            EXPECT_TRUE(SameAnswer(answered[i], c.answers[i]))
                << "answer " << i << ": " << answered[i].isPlayer << " " << answered[i].button << " "
                << answered[i].right;
    }
    EXPECT_EQ(hides, 4);
}

// The answer phase ends in the frame the second answer arrives; without the player's tap it
// ends only when the countdown runs out, however early the opponent answered.
TEST_F(QuizRound, PhaseEndsWithTheLastAnswerOrTheCountdown) {
    struct Case {
        const char* name;
        bool tap;
        int delay;
        double endsAfter; // seconds after the question shows
    };
    const Case cases[] = {
        {"tap at once, the opponent after 5 s", true, 5, 5.0},
        {"no tap, the opponent after 2 s", false, 2, 10.0},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quiz->answers = {'r'};
        Script(1, c.delay);
        StartRound();
        const double shown = Now();
        if (c.tap) Click(2);
        long frames = 0;
        while (!quiz->endSessia && frames++ < c_Frames) {
            const bool answeredBefore = quiz->enemyGetChoice;
            driver.Frame();
            // The opponent's answer is the last one: it ends the phase in its own frame.
            if (c.tap && quiz->enemyGetChoice && !answeredBefore) EXPECT_TRUE(quiz->endSessia);
            if (!c.tap) EXPECT_EQ(quiz->endSessia, info->timeValue <= 0);
        }
        EXPECT_TRUE(quiz->endSessia);
        EXPECT_NEAR(Now() - shown, c.endsAfter, 0.2);
        EXPECT_TRUE(info->stopTimer);
        ASSERT_TRUE(driver.RunUntil([this] { return Fought(); }, c_Frames));
    }
}

// With a countdown shorter than the opponent's thinking, an opponent that has not answered by
// the end of the round gives no answer: nothing of it reaches the next round.
TEST_F(QuizRound, LateOpponentDoesNotAnswerIntoTheNextRound) {
    core->timeSession = 1;
    Start();
    quiz->answers = {'w', 'r'};
    Script(1, 5);
    StartRound();
    ASSERT_TRUE(driver.RunUntil([this] { return Fought(); }, c_Frames));
    driver.RunSeconds(3);
    EXPECT_FALSE(quiz->enemyGetChoice);
    EXPECT_TRUE(ArrowsShown(false).empty());
    EXPECT_TRUE(quiz->choiceWrongButtons.empty());
    EXPECT_TRUE(answered.empty());

    // The next round: the player's tap alone does not end it.
    core->timeSession = 10;
    Script(2, 3);
    StartRound();
    Click(1);
    driver.Frame();
    EXPECT_FALSE(quiz->endSessia);
    ASSERT_TRUE(driver.RunUntil([this] { return quiz->endSessia; }, c_Frames));
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_TRUE(SameAnswer(answered[1], {false, 4, false}));
}

// The countdown label counts down from one less than the full time on the question's first
// frame, shows "0" for its last second, and the full time from the end of a round until the
// next question.
TEST_F(QuizRound, CountdownLabelBetweenAndDuringRounds) {
    Start();
    const Engine::Text* label = info->timeText.Get();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        quiz->answers = {'w'};
        Script(1, 2);
        StartRound();
        const double shown = Now();
        driver.Frame();
        EXPECT_EQ(label->GetText(), "9");
        RunTo(shown + 8.5);
        EXPECT_EQ(label->GetText(), "1");
        RunTo(shown + 9.25);
        EXPECT_EQ(label->GetText(), "0");
        RunToPhaseEnd();
        EXPECT_EQ(label->GetText(), "0");
        ASSERT_TRUE(driver.RunUntil([this] { return Fought(); }, c_Frames));
        EXPECT_EQ(label->GetText(), "10");
        driver.RunSeconds(1.5);
        EXPECT_EQ(label->GetText(), "10");
        EXPECT_EQ(info->timeValue, 10.0f);
    }
    // A shorter countdown from the config.
    core->timeSession = 4;
    quiz->answers = {'w'};
    Script(1, 2);
    StartRound();
    driver.Frame();
    EXPECT_EQ(label->GetText(), "3");
}

// Each round takes a question out of the list; with two left the first of them is asked
// (never the last while there is a choice), with one left that one; with none left the round
// goes to the fight unanswered and says why.
TEST_F(QuizRound, QuestionsAreUsedUpOneARound) {
    struct Case {
        int pick; // the draw asked for; the system narrows its range to skip the last
        std::string question;
        std::vector<std::string> answers; // the right one first
        int left;
    };
    const Case cases[] = {
        {1, "How many legs has a spider?", {"Eight", "Six", "Ten", "Four"}, 2},
        {1, "Which planet is the largest?", {"Jupiter", "Mars", "Venus", "Mercury"}, 1},
        {0, "Which gas do plants take in?", {"Carbon dioxide", "Helium", "Neon", "Argon"}, 0},
    };
    Start();
    EXPECT_EQ(game->QuestionsCount.Value(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        quiz->answers = {'r'};
        Script(2, 2, c.pick);
        StartRound();
        EXPECT_EQ(info->questionText->GetText(), c.question);
        EXPECT_EQ(buttons[1].label->GetText(), c.answers[0]);
        std::set<std::string> onButtons, expected(c.answers.begin(), c.answers.end());
        for (const Button& b : buttons)
            onButtons.insert(b.label->GetText());
        EXPECT_EQ(onButtons, expected);
        EXPECT_EQ(info->rightButton.Get(), buttons[1].button);
        EXPECT_EQ(game->QuestionsCount.Value(), c.left);
        EXPECT_EQ(info->questions.size(), static_cast<std::size_t>(c.left));
        EXPECT_EQ(info->wrongAnswer.size(), static_cast<std::size_t>(3 * c.left));
        Click(2);
        ASSERT_TRUE(driver.RunUntil([this] { return Fought(); }, c_Frames));
    }
    answered.clear();
    quiz->answers = {'r'};
    const int hidden = hides;
    Errors errors;
    StartRound();
    EXPECT_TRUE(Fought());
    EXPECT_EQ(hides, hidden + 1);
    driver.RunSeconds(6);
    EXPECT_TRUE(answered.empty());
    EXPECT_FALSE(quiz->enemyGetChoice);
    EXPECT_EQ(quiz->answers.size(), 1u);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("No question left"), std::string::npos);
}

// The answer buttons take the player's taps as any button does, only while one can be
// pressed: not before the question shows, and once only (the panel locks after the answer).
TEST_F(QuizRound, TapsAnswerOnlyWhileTheQuestionIsOpen) {
    Start();
    quiz->answers = {'w'};
    Script(3, 5);
    game->Game_State.SetValue("StartRound");
    driver.Frame();
    Click(3);
    ASSERT_TRUE(driver.RunUntil([this] { return shows > 0; }, c_Frames));
    EXPECT_FALSE(quiz->playerGetChoice);

    driver.Frame();
    Click(3);
    EXPECT_TRUE(quiz->playerGetChoice);
    EXPECT_EQ(ArrowsShown(true), std::set<int>{3});
    EXPECT_TRUE(level->playerWinRound);
    EXPECT_FALSE(buttons[2].button->Interactable());

    Click(1);
    driver.Frame();
    EXPECT_EQ(ArrowsShown(true), std::set<int>{3});
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_TRUE(SameAnswer(answered[0], {true, 3, true}));
}

// "Finish" ends the round: its countdown, its clicks and the opponent's pending answer. A
// level that ends without it (the systems disabled mid-round) leaves nothing of its round to
// the next level.
TEST_F(QuizRound, EndOfLevelDropsTheRound) {
    Start();
    quiz->answers = {'w'};
    Script(1, 5);
    StartRound();
    driver.RunSeconds(1);
    game->Game_State.SetValue("Finish");
    const std::string label = info->timeText->GetText();
    const float left = info->timeValue;
    driver.RunSeconds(6);
    EXPECT_EQ(info->timeText->GetText(), label);
    EXPECT_EQ(info->timeValue, left);
    EXPECT_FALSE(quiz->enemyGetChoice);
    EXPECT_EQ(quiz->answers.size(), 1u);
    Click(2);
    EXPECT_FALSE(quiz->playerGetChoice);
    EXPECT_TRUE(answered.empty());

    // A round cut short with the player's pick made.
    Script(1, 5);
    StartRound();
    Click(2);
    driver.Frame();
    systems->SetActive(false);
    EXPECT_TRUE(ArrowsShown(true).empty());
    EXPECT_EQ(ButtonsShowing(c_Default), (std::set<int>{1, 2, 3, 4}));
    for (const Button& b : buttons)
        EXPECT_EQ(b.button->GetGameObject().Tag(), "Untagged");

    // The next level.
    game->Game_State.SetValue("");
    group->SetInteractable(false);
    systems->SetActive(true);
    quiz->answers = {'r'};
    Script(4, 5);
    StartRound();
    driver.RunSeconds(2);
    EXPECT_FALSE(quiz->playerGetChoice);
    EXPECT_FALSE(quiz->endSessia);
    Click(1);
    const double shown = Now() - 2;
    EXPECT_NEAR(RunToPhaseEnd() - shown, 5.0, 0.2);
    ASSERT_TRUE(driver.RunUntil([this] { return Fought(); }, c_Frames));
    EXPECT_TRUE(level->enemyWinRound);
    EXPECT_FALSE(level->playerWinRound);
}

} // namespace
} // namespace QuizTest
