// Text laid out with the real UI font (DejaVu Sans through fontconfig), no window needed.
#include "QuizTextScene.h"
#include "engine/backend/FontAtlas.h"
#include "engine/backend/TtfTextMetrics.h"
#include "engine/backend/UiModelLayer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Finds the default UI font and opens metrics on it for the tests built on this fixture. The font
// comes from the machine, so expectations compare measurements with each other or with a rectangle
// and never name a glyph width.
class RealFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = FontAtlas::DefaultFontPath();
        // GTEST_SKIP returns from this function only, leaving metrics null, so a derived SetUp
        // must check IsSkipped() before it measures anything.
        if (path.empty()) GTEST_SKIP() << "fontconfig finds no font here";
        metrics = std::make_unique<TtfTextMetrics>(path);
        ASSERT_TRUE(metrics->HasFont());
    }
    std::string path;
    std::unique_ptr<TtfTextMetrics> metrics;
};

// Layout measures with the metrics while drawing uses an atlas, so any difference between the two
// would put wrapped or centred text in the wrong place. The samples mix plain ASCII, two-byte
// UTF-8 letters and a code point without a glyph.
TEST_F(RealFontTest, MeasuresWhatTheAtlasDraws) {
    const char* samples[] = {"AVATAR Wave", "Which planet spins fastest?", "caf\xC3\xA9 na\xC3\xAFve",
                             "x\xF4\x8F\xBF\xBDy" /* a code point no font has */};
    for (int px : {12, 17, 32, 61}) {
        FontAtlas atlas(path, px);
        for (const char* s : samples)
            EXPECT_FLOAT_EQ(metrics->Width(s, px), atlas.MeasureWidth(s)) << s << " at " << px;
        EXPECT_FLOAT_EQ(metrics->Ascent(px), static_cast<float>(atlas.Ascent()));
        EXPECT_FLOAT_EQ(metrics->LineHeight(px), static_cast<float>(atlas.LineHeight()));
    }
    EXPECT_FALSE(metrics->HasGlyph(U'\U0010FFFD', 20));
    EXPECT_TRUE(metrics->HasGlyph(U'e', 20));
    // A character without a glyph takes no width, so the text with it measures the same as "xy".
    EXPECT_FLOAT_EQ(metrics->Width("x\xF4\x8F\xBF\xBDy", 20), metrics->Width("xy", 20));
}

// The draw commands of one graphic, each with its measured width.
struct Line {
    std::string text;
    glm::vec2 baseline;
    int px;
    float width;
};

class QuizLayoutTest : public RealFontTest {
protected:
    void SetUp() override {
        RealFontTest::SetUp();
        // Without a font the base SetUp has skipped and metrics is null, so nothing may be laid
        // out.
        if (IsSkipped()) return;
        // The size must be set before Build, which derives the canvas scale from it: 540 / 1080 =
        // 0.5, so 64 units of font size become 32 pixels.
        UiScreen::SetSize(540, 960);
        texts = QuizTextScene::Build();
        BuildUiDrawCommands(Canvas::CollectDrawList(), *metrics, commands, &cache);
    }
    // GoogleTest calls this after a skipped SetUp too, so it relies on nothing that SetUp made.
    void TearDown() override { UiScreen::ResetSize(); }

    // Each wrapped line is a command of its own that points back to its graphic. The text is
    // copied, so the result stays usable after commands is rebuilt.
    std::vector<Line> LinesOf(const Text* text) {
        std::vector<Line> out;
        for (const auto& c : commands)
            if (c.graphic == text)
                out.push_back(
                    {std::string(c.text), c.baseline, c.pixelSize, metrics->Width(c.text, c.pixelSize)});
        return out;
    }
    // Every line inside the text's rectangle, the words in order, nothing lost.
    void ExpectFits(const Text* text, std::size_t minLines) {
        const UiRect rect = text->GetRectTransform().WorldRect();
        const auto lines = LinesOf(text);
        ASSERT_GE(lines.size(), minLines) << text->GetText();
        std::string joined;
        for (const Line& l : lines) {
            // One pixel of slack on each side allows for baselines being snapped to whole pixels.
            EXPECT_GE(l.baseline.x, rect.x - 1) << l.text;
            EXPECT_LE(l.baseline.x + l.width, rect.XMax() + 1) << l.text;
            EXPECT_LE(l.baseline.y + metrics->Ascent(l.px), rect.YMax() + 1) << l.text;
            // Y grows upwards and the descent is negative, so adding it gives the line's lowest
            // point.
            EXPECT_GE(l.baseline.y + metrics->Descent(l.px), rect.y - 1) << l.text;
            // Centred: as much room left as right.
            EXPECT_NEAR(l.baseline.x - rect.x, rect.XMax() - (l.baseline.x + l.width), 1.5f) << l.text;
            // The space at a break belongs to neither line, so it is put back here before
            // comparing with the whole text.
            joined += (joined.empty() ? "" : " ") + l.text;
        }
        EXPECT_EQ(joined, text->GetText()) << "lines break at spaces only";
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_LT(lines[i].baseline.y, lines[i - 1].baseline.y);
    }

    Runtime rt;
    QuizTextScene::Texts texts;
    UiTextLayoutCache cache;
    std::vector<UiDrawCommand> commands;
};

// The question's label is 960 - 48 by 440 - 32 units, which is 456 x 204 pixels at scale 0.5. An
// answer's label is 417 x 228 units, or 208.5 x 114 pixels.
TEST_F(QuizLayoutTest, QuestionAndFourAnswersWrapAndFitTheirRectanglesAt540x960) {
    ASSERT_EQ(QuizTextScene::kQuestion.size(), 90u);
    ExpectFits(texts.question, 3);
    for (const Text* answer : texts.answers) {
        ASSERT_EQ(answer->GetText().size(), 24u);
        ExpectFits(answer, 2);
    }
    // The question keeps its authored size; the answers needed no more shrinking than down
    // to their minimum.
    EXPECT_EQ(LinesOf(texts.question).front().px, 32);
    for (const Text* answer : texts.answers) {
        const int px = LinesOf(answer).front().px;
        // The authored 60 and the minimum 28 become 30 and 14 pixels at scale 0.5.
        EXPECT_LE(px, 30);
        EXPECT_GE(px, 14);
    }
}

TEST_F(QuizLayoutTest, BestFitShrinksALongAnswerUntilItFitsItsButton) {
    Text* answer = texts.answers[0];
    answer->SetText("Jupiter, the largest planet, whose storms are older than any country on Earth");
    BuildUiDrawCommands(Canvas::CollectDrawList(), *metrics, commands, &cache);
    ExpectFits(answer, 3);
    const int shrunk = LinesOf(answer).front().px;
    EXPECT_LT(shrunk, 30);
    // At the minimum it cannot get smaller, and then it overflows rather than vanish.
    answer->SetMinFontSize(60);
    // The minimum now equals the authored size of 60 units, so best fit has no smaller size to try
    // and stays at 30 pixels.
    BuildUiDrawCommands(Canvas::CollectDrawList(), *metrics, commands, &cache);
    EXPECT_EQ(LinesOf(answer).front().px, 30);
}

TEST_F(QuizLayoutTest, ASteadyUiIsLaidOutOnce) {
    const std::size_t first = cache.Computed();
    // One layout for the question and one for each of the four answers.
    EXPECT_EQ(first, 5u);
    for (int i = 0; i < 3; ++i)
        BuildUiDrawCommands(Canvas::CollectDrawList(), *metrics, commands, &cache);
    EXPECT_EQ(cache.Computed(), first);
    texts.answers[2]->SetText("Neptune");
    BuildUiDrawCommands(Canvas::CollectDrawList(), *metrics, commands, &cache);
    // Only the changed text is laid out again; the other four come from the cache.
    EXPECT_EQ(cache.Computed(), first + 1);
    // A text that is gone is forgotten at the next sweep.
    cache.Sweep();
    // Destroyed at once, so the draw list collected on the next line no longer holds this answer.
    GameObject::DestroyImmediate(&texts.answers[3]->GetGameObject());
    BuildUiDrawCommands(Canvas::CollectDrawList(), *metrics, commands, &cache);
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 4u);
}

} // namespace
} // namespace Engine::Testing
