// Every shipped quiz question and answer, in every language, fits its place in the game
// scene's quiz panel at the panel's authored font sizes: laid out by the renderer's own text
// layout with the real UI font, on the quiz canvas at its reference resolution.
#include "../game/screens/PlayScreensSupport.h"
#include "engine/backend/FontAtlas.h"
#include "engine/backend/TtfTextMetrics.h"
#include "engine/backend/UiModelLayer.h"
#include "engine/data/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// How far a text's drawn lines reach past its rectangle, in pixels (0 where they stay inside).
struct Overflow {
    std::size_t lines = 0;
    float wide = 0;
    float tall = 0;
    glm::vec2 used{0.0f}; // the lines' extent
    glm::vec2 room{0.0f}; // the rectangle's size
    bool Fits() const { return lines > 0 && wide <= 0.5f && tall <= 0.5f; }
};

Overflow Measure(Text& label, const std::string& text, TtfTextMetrics& metrics) {
    label.SetText(text);
    UiDrawEntry entry;
    entry.graphic = &label;
    std::vector<UiDrawCommand> commands;
    BuildUiDrawCommands({entry}, metrics, commands);
    const UiRect rect = label.GetRectTransform().WorldRect();
    Overflow o;
    o.room = {rect.width, rect.height};
    float top = rect.y;
    float bottom = rect.YMax();
    for (const UiDrawCommand& c : commands) {
        if (c.kind != UiDrawCommand::Kind::Text) continue;
        ++o.lines;
        const float left = c.baseline.x;
        const float right = left + metrics.Width(c.text, c.pixelSize);
        top = std::max(top, c.baseline.y + metrics.Ascent(c.pixelSize));
        bottom = std::min(bottom, c.baseline.y + metrics.Descent(c.pixelSize));
        o.used.x = std::max(o.used.x, right - left);
        o.wide = std::max({o.wide, rect.x - left, right - rect.XMax()});
    }
    o.used.y = std::max(0.0f, top - bottom);
    o.tall = std::max(top - rect.YMax(), rect.y - bottom);
    return o;
}

std::string Describe(const std::string& term, const std::string& language, const std::string& text,
                     const Overflow& o) {
    std::ostringstream s;
    s << term << " (" << language << ") \"" << text << "\": " << o.lines << " lines";
    if (o.wide > 0) s << ", " << o.wide << " px too wide";
    if (o.tall > 0) s << ", " << o.tall << " px too tall";
    s << " (lines " << o.used.x << " x " << o.used.y << " px in " << o.room.x << " x " << o.room.y << ")";
    return s.str();
}

Text* LabelAt(const char* path) {
    GameObject* object = GameObject::FindInScenes(path);
    return object ? object->GetComponent<Text>() : nullptr;
}

TEST(QuizTextsFit, EveryQuestionAndAnswerFitsTheQuizPanelAtItsAuthoredSize) {
    const std::string fontPath = FontAtlas::DefaultFontPath();
    if (fontPath.empty()) GTEST_SKIP() << "fontconfig finds no font here";
    TtfTextMetrics metrics(fontPath);
    ASSERT_TRUE(metrics.HasFont()) << fontPath;

    PlayScreens::GameScene scene;
    ASSERT_TRUE(scene.Ready());
    // The quiz canvas at its reference resolution: one canvas unit is one pixel.
    Screen::SetResolution(750, 1334);
    scene.Frames(2);
    Text* question = LabelAt("QuizCanvas/Quiz/Question");
    std::array<Text*, 4> answers = {LabelAt("QuizCanvas/Quiz/Answer1/Label"), LabelAt("QuizCanvas/Quiz/Answer2/Label"),
                                    LabelAt("QuizCanvas/Quiz/Answer3/Label"), LabelAt("QuizCanvas/Quiz/Answer4/Label")};
    ASSERT_NE(question, nullptr);
    for (Text* a : answers) ASSERT_NE(a, nullptr);
    ASSERT_FLOAT_EQ(question->GetCanvas()->ScaleFactor(), 1.0f);
    // The panel fades in for a round; measured as a round shows it.
    GameObject::FindInScenes("QuizCanvas/Quiz")->GetComponent<CanvasGroup>()->SetAlpha(1.0f);
    // Sizes as authored: nothing shrinks to make a text fit.
    ASSERT_EQ(question->FontSize(), 36);
    ASSERT_FALSE(question->BestFit());
    for (Text* a : answers) {
        ASSERT_EQ(a->FontSize(), 30);
        ASSERT_FALSE(a->BestFit());
    }

    // The measure sees a text that does not fit.
    const Overflow tooLong = Measure(*answers[0], "The longest river of the whole African continent", metrics);
    EXPECT_FALSE(tooLong.Fits()) << Describe("made-up answer", "en", "...", tooLong);

    const auto table = LocalizationTable::FromFile(Resources::Root() / "localization" / "questions.json");
    std::size_t questions = 0;
    std::size_t answerTexts = 0;
    for (const LocalizationTerm& term : table.GetTerms()) {
        const std::size_t underscore = term.Name.rfind('_');
        const std::string suffix = term.Name.substr(underscore + 1);
        const bool isAnswer = suffix == "Right" || suffix.starts_with("Wrong");
        for (const char* language : {"en", "es"}) {
            const auto it = term.Translations.find(language);
            ASSERT_NE(it, term.Translations.end()) << term.Name << " has no " << language << " text";
            // Each answer may land on any of the four buttons.
            for (Text* label : isAnswer ? std::vector<Text*>(answers.begin(), answers.end())
                                        : std::vector<Text*>{question}) {
                const Overflow o = Measure(*label, it->second, metrics);
                EXPECT_TRUE(o.Fits()) << Describe(term.Name, language, it->second, o) << " in "
                                      << label->GetGameObject().Parent()->Name() << "/"
                                      << label->GetGameObject().Name();
            }
        }
        ++(isAnswer ? answerTexts : questions);
    }
    EXPECT_GT(questions, 0u);
    EXPECT_EQ(answerTexts, questions * 4);
}

} // namespace
