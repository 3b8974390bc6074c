#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Every byte half the size wide, except '#', which the font lacks; ascent 3/4, descent -1/4
// and line height 5/4 of the size.
class FixedMetrics : public TextMetrics {
public:
    float Width(std::string_view utf8, int px) override {
        float w = 0;
        for (char c : utf8)
            if (c != '#') w += 0.5f * static_cast<float>(px);
        return w;
    }
    float Ascent(int px) override { return 0.75f * static_cast<float>(px); }
    float Descent(int px) override { return -0.25f * static_cast<float>(px); }
    float LineHeight(int px) override { return 1.25f * static_cast<float>(px); }
};

// The laid-out text line by line (pieces on one baseline joined), top line first.
std::vector<std::string> Lines(const TextLayoutResult& layout, std::span<const TextLayoutRun> runs) {
    std::map<float, std::string, std::greater<float>> byBaseline;
    for (const TextSpan& s : layout.spans)
        byBaseline[s.baseline.y] += std::string(runs[s.run].text.substr(s.begin, s.end - s.begin));
    std::vector<std::string> out;
    for (auto& [y, text] : byBaseline)
        out.push_back(text);
    return out;
}

TextLayoutOptions At10px() {
    TextLayoutOptions o;
    o.fontSize = 10; // 5 px a byte
    return o;
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAtWordsInsideTheWidth) {
    const auto& c = GetParam();
    FixedMetrics metrics;
    TextLayoutOptions options = At10px();
    options.wrap = c.wrap;
    const TextLayoutRun run{c.text, 10};
    const auto layout = LayOutText(std::span(&run, 1), {c.width, 1000}, options, metrics);
    const auto lines = Lines(layout, std::span(&run, 1));
    // Empty lines have no span; count them through the line count.
    EXPECT_EQ(layout.lineCount, c.lines.size());
    std::vector<std::string> visible;
    for (const auto& l : c.lines)
        if (!l.empty()) visible.push_back(l);
    EXPECT_EQ(lines, visible);
    if (c.wrap) EXPECT_LE(layout.width, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(
        WrapCase{
            "WordsFillEachLine", "the quick brown fox jumps", 50, true, {"the quick", "brown fox", "jumps"}},
        WrapCase{"ExactFitStaysOnOneLine", "the quick", 45, true, {"the quick"}},
        WrapCase{
            "ALongWordBreaksBetweenCharacters", "abcdefghijklmnop", 30, true, {"abcdef", "ghijkl", "mnop"}},
        WrapCase{
            "ALongWordAfterAShortOneStartsItsOwnLine", "ab abcdefghij", 30, true, {"ab", "abcdef", "ghij"}},
        WrapCase{"NewlinesBreakAndEmptyLinesCount", "ab\n\ncd", 100, true, {"ab", "", "cd"}},
        WrapCase{"SpacesAtAWrapTakeNoRoom", "aaaa    bbbb", 30, true, {"aaaa", "bbbb"}},
        WrapCase{"IndentationStaysTrailingSpacesGo", "  ab cd  ", 100, true, {"  ab cd"}},
        WrapCase{"MissingGlyphsTakeNoRoom", "a#b#c d#e#f", 35, true, {"a#b#c d#e#f"}},
        WrapCase{"WithoutWrappingOnlyNewlinesBreak",
                 "the quick brown fox\nend",
                 50,
                 false,
                 {"the quick brown fox", "end"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
    TextAnchor alignment;
    std::vector<glm::vec2> baselines; // of the two lines
};

TEST(TextLayoutTest, LinesArePlacedByAlignmentAndLineSpacing) {
    // "aaaa bb" in 30 px wraps to "aaaa" (20 wide) and "bb" (10 wide). Lines rise 7.5 and drop
    // 2.5; at spacing 2 the baselines are 25 apart: the block is 7.5 + 25 + 2.5 = 35 high.
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, {{0, 92.5f}, {0, 67.5f}}},
        {TextAnchor::UpperCenter, {{5, 92.5f}, {10, 67.5f}}},
        {TextAnchor::MiddleRight, {{10, 60}, {20, 35}}},
        {TextAnchor::LowerCenter, {{5, 27.5f}, {10, 2.5f}}},
    };
    FixedMetrics metrics;
    const TextLayoutRun run{"aaaa bb", 10};
    for (const AlignCase& c : cases) {
        TextLayoutOptions options = At10px();
        options.alignment = c.alignment;
        options.lineSpacing = 2.0f;
        const auto layout = LayOutText(std::span(&run, 1), {30, 100}, options, metrics);
        ASSERT_EQ(layout.spans.size(), 2u);
        EXPECT_FLOAT_EQ(layout.height, 35.0f);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(layout.spans[i].baseline, c.baselines[i])
                << static_cast<int>(c.alignment) << " line " << i;
    }
}

TEST(TextLayoutTest, RunsKeepWordsWholeAndEachLineIsAsTallAsItsLargestRun) {
    FixedMetrics metrics;
    // "ab" + "cd" is one word across two runs; the 20-unit run makes its line taller.
    const TextLayoutRun runs[] = {{"xx ab", 10}, {"cd yy\nzz", 20}};
    const auto layout = LayOutText(runs, {40, 1000}, At10px(), metrics);
    EXPECT_EQ(Lines(layout, runs), (std::vector<std::string>{"xx", "abcd", "yy", "zz"}));
    ASSERT_EQ(layout.lineCount, 4u);
    // Line 1 rises 7.5; line 2 ("abcd", 10 and 20 px) is 25 high; lines 3 and 4 (20 px) too.
    std::vector<float> baselines;
    for (const auto& s : layout.spans)
        if (baselines.empty() || baselines.back() != s.baseline.y) baselines.push_back(s.baseline.y);
    EXPECT_EQ(baselines, (std::vector<float>{992.5f, 967.5f, 942.5f, 917.5f}));
    // The pieces of "abcd" sit side by side.
    EXPECT_FLOAT_EQ(layout.spans[2].baseline.x, layout.spans[1].baseline.x + layout.spans[1].width);
}

TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatFitsAndNoLessThanTheMinimum) {
    FixedMetrics metrics;
    const TextLayoutRun run{"one two three four five six", 40};
    TextLayoutOptions options;
    options.fontSize = 40;
    options.minFontSize = 8;
    options.bestFit = true;
    options.pixelsPerUnit = 0.5f; // 40 units are 20 px
    const glm::vec2 rect(100, 30);
    const auto fitted = LayOutText(std::span(&run, 1), rect, options, metrics);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.fontSize, 40);
    EXPECT_GE(fitted.fontSize, 8);
    EXPECT_LE(fitted.width, rect.x);
    EXPECT_LE(fitted.height, rect.y);
    // One size up no longer fits.
    options.bestFit = false;
    options.fontSize = fitted.fontSize + 1;
    const TextLayoutRun bigger{run.text, static_cast<float>(fitted.fontSize + 1)};
    EXPECT_FALSE(LayOutText(std::span(&bigger, 1), rect, options, metrics).fits);

    // What does not fit even at the minimum is laid out at the minimum.
    options.bestFit = true;
    options.fontSize = 40;
    options.minFontSize = 30;
    const auto tooLong = LayOutText(std::span(&run, 1), rect, options, metrics);
    EXPECT_FALSE(tooLong.fits);
    EXPECT_EQ(tooLong.fontSize, 30);
    EXPECT_EQ(tooLong.spans.front().pixelSize, 15);

    // Text that fits keeps its size.
    const TextLayoutRun shortText{"one", 40};
    EXPECT_EQ(LayOutText(std::span(&shortText, 1), rect, options, metrics).fontSize, 40);
}

TEST(TextLayoutTest, EmptyTextHasNoLines) {
    FixedMetrics metrics;
    const TextLayoutRun run{"", 10};
    const auto layout = LayOutText(std::span(&run, 1), {100, 100}, At10px(), metrics);
    EXPECT_EQ(layout.lineCount, 0u);
    EXPECT_TRUE(layout.spans.empty());
}

} // namespace
} // namespace Engine::Testing
