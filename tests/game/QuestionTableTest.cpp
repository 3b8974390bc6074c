#include "QuizRig.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <iterator>

namespace QuizTest {
namespace {

using Strings = std::vector<std::string>;

class QuestionTable : public QuizRig {};

// The "key_Q" terms are read in groups of five (question, right answer, three wrong ones) in
// the language that is current when the panel loads, skipping other terms; a reload after a
// change of language follows it, while enabling the loaded panel again keeps its table.
TEST_F(QuestionTable, GroupsOfFiveInTheCurrentLanguage) {
    struct Case {
        const char* language;
        Strings questions, rightAnswer, wrongAnswer;
    };
    const Case cases[] = {
        {"de",
         {"Welcher Planet ist der größte?", "Wie viele Beine hat eine Spinne?",
          "Welches Gas nehmen Pflanzen auf?"},
         {"Jupiter", "Acht", "Kohlendioxid"},
         {"Mars", "Venus", "Merkur", "Sechs", "Zehn", "Vier", "Helium", "Neon", "Argon"}},
        {"en",
         {"Which planet is the largest?", "How many legs has a spider?", "Which gas do plants take in?"},
         {"Jupiter", "Eight", "Carbon dioxide"},
         {"Mars", "Venus", "Mercury", "Six", "Ten", "Four", "Helium", "Neon", "Argon"}},
    };
    Start(cases[0].language);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        if (std::string(c.language) != "de") {
            // What the game manager does between levels.
            Engine::LocalizationService::Main().SetCurrentLanguage(c.language);
            ReloadTable();
        }
        EXPECT_EQ(info->questions, c.questions);
        EXPECT_EQ(info->rightAnswer, c.rightAnswer);
        EXPECT_EQ(info->wrongAnswer, c.wrongAnswer);
        EXPECT_EQ(info->table.size(), 15u);
        EXPECT_EQ(info->terms.size(), 16u); // every term, the question table's and the others
        EXPECT_EQ(game->QuestionsCount.Value(), 3);
        EXPECT_TRUE(info->firstStart);
        EXPECT_EQ(info->ArrowsAt(2), buttons[1].button->GetComponent<ButtonArrows>());
    }
    // Loaded already: enabling again does not reload, so the asked question stays gone.
    info->questions.erase(info->questions.begin());
    Engine::LocalizationService::Main().SetCurrentLanguage("de");
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(info->questions, (Strings{"How many legs has a spider?", "Which gas do plants take in?"}));
}

// The shipped table reads whole through the panel in each of its languages: every "key_Q"
// term lands in a question, with nothing left over and nothing reported.
TEST_F(QuestionTable, ShippedTableLoadsWholeInEveryLanguage) {
    Engine::Localization shipped;
    shipped.LoadFile(std::filesystem::path(QB_SOURCE_DIR) / "assets/localization/questions.json");
    const auto& names = shipped.GetTermsList();
    std::vector<std::string> quiz;
    std::copy_if(names.begin(), names.end(), std::back_inserter(quiz),
                 [](const std::string& n) { return n.find("key_Q") != std::string::npos; });
    const auto quizTerms = static_cast<long>(quiz.size());
    ASSERT_GE(quizTerms, 5 * 300);
    for (const std::string& language : shipped.GetLanguages()) {
        SCOPED_TRACE(language);
        shipped.SetCurrentLanguage(language);
        Errors errors;
        info->LoadQuestionTable(shipped);
        EXPECT_TRUE(errors.lines.empty());
        EXPECT_EQ(static_cast<long>(info->questions.size()) * 5, quizTerms);
        EXPECT_EQ(info->rightAnswer.size(), info->questions.size());
        EXPECT_EQ(info->wrongAnswer.size(), 3 * info->questions.size());
        // The groups start where the table does: question, then its right answer.
        EXPECT_EQ(info->questions.front(), shipped.GetTranslation(quiz[0]));
        EXPECT_EQ(info->rightAnswer.front(), shipped.GetTranslation(quiz[1]));
        EXPECT_EQ(info->questions.back(), shipped.GetTranslation(quiz[quiz.size() - 5]));
    }
}

// FillTheList takes the entries at one place of every group of five.
TEST_F(QuestionTable, FillTheListTakesOnePlaceOfEachGroup) {
    info->table = {"q1", "r1", "a1", "b1", "c1", "q2", "r2", "a2", "b2", "c2"};
    const Strings expected[] = {{"q1", "q2"}, {"r1", "r2"}, {"a1", "a2"}, {"b1", "b2"}, {"c1", "c2"}};
    for (int line = 0; line < 5; ++line) {
        Strings list{"kept"};
        info->FillTheList(list, line);
        Strings want{"kept"};
        want.insert(want.end(), expected[line].begin(), expected[line].end());
        EXPECT_EQ(list, want) << "place " << line;
    }
}

// A last group of fewer than five terms makes no question: it is left out and reported,
// so the whole questions before it still play with their own answers.
TEST_F(QuestionTable, BrokenLastGroupIsLeftOutAndReported) {
    Engine::LocalizationService::Main().LoadJson(R"({
        "languages": [{"code": "en", "name": "English"}],
        "terms": [
            {"name": "key_Q4_question", "category": "Quiz", "translations": {"en": "Half a question?"}},
            {"name": "key_Q4_right", "category": "Quiz", "translations": {"en": "Yes"}}
        ]})",
                                                 "broken.json");
    Errors errors;
    Start();
    EXPECT_EQ(info->questions.size(), 3u);
    EXPECT_EQ(info->rightAnswer.back(), "Carbon dioxide");
    EXPECT_EQ(info->wrongAnswer.size(), 9u);
    EXPECT_EQ(game->QuestionsCount.Value(), 3);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("The last 2 \"key_Q\" terms make no whole question"), std::string::npos)
        << errors.lines[0];
}

// Laid out on the buttons from the game's seeded generator, the right answer is on each of
// the four buttons a quarter of the time: 8 000 questions, each share within ±0.025 (about
// 5 standard deviations), and only its button is tagged and kept as the right one.
TEST_F(QuestionTable, RightAnswerIsOnEachButtonAlike) {
    constexpr int c_Questions = 8000;
    Start();
    Engine::RandomGenerator generator(31);
    Quillon::Common::Extensions::GeneratorRandomSource seeded(generator);
    info->random = &seeded;
    std::array<int, 4> rightOn{};
    for (int q = 0; q < c_Questions; ++q) {
        info->questions = {"Q"};
        info->rightAnswer = {"R"};
        info->wrongAnswer = {"a", "b", "c"};
        info->ShowNewQuestion(0, 0, 0, 1, 2);
        int tagged = 0;
        for (int n = 0; n < 4; ++n) {
            if (!buttons[static_cast<std::size_t>(n)].Right()) continue;
            ++tagged;
            ++rightOn[static_cast<std::size_t>(n)];
            ASSERT_EQ(buttons[static_cast<std::size_t>(n)].label->GetText(), "R");
            ASSERT_EQ(info->rightButton.Get(), buttons[static_cast<std::size_t>(n)].button);
            buttons[static_cast<std::size_t>(n)].button->GetGameObject().SetTag("Untagged");
        }
        ASSERT_EQ(tagged, 1);
        ASSERT_TRUE(info->questions.empty() && info->rightAnswer.empty() && info->wrongAnswer.empty());
    }
    for (int n = 0; n < 4; ++n)
        EXPECT_NEAR(rightOn[static_cast<std::size_t>(n)] / static_cast<double>(c_Questions), 0.25, 0.025)
            << "button " << n + 1;
}

} // namespace
} // namespace QuizTest
