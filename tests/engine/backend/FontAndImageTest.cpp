/*
 * Checks text and picture handling without opening a window: glyph drawing and layout in the font
 * atlas, its UTF-8 decoder, and PNG files written by SavePng and read through SpriteCache. The
 * font tests share a fixture that looks up a font file and skips when there is none; they then
 * pass strings to an atlas and inspect the vertices, counters and pixels that result. Failures
 * show up as log warnings, error strings or exceptions, and each kind is tested where it applies.
 */
#include "engine/backend/FontAtlas.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SpriteCache.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

std::vector<std::string> Warnings(const std::function<void()>& action) {
    std::vector<std::string> out;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        // Other log levels are dropped, so callers can count warnings without being upset by
        // ordinary messages.
        if (m.Type == LogType::Warning) out.push_back(m.Text);
    });
    action();
    return out;
}

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = FontAtlas::DefaultFontPath();
        if (path.empty()) GTEST_SKIP() << "fontconfig finds no font here";
    }
    std::string path;
};

TEST_F(FontAtlasTest, DejaVuSansIsFoundAndTheSettingOverridesIt) {
    EXPECT_NE(path.find("DejaVuSans"), std::string::npos) << path;
    const std::string mono = FontAtlas::FindFont("DejaVu Sans Mono");
    ASSERT_FALSE(mono.empty());
    // The variable is read on each DefaultFontPath call, so a change takes effect at once. It is
    // unset at the end because the next test's SetUp makes the same call.
    setenv("QB_UI_FONT", mono.c_str(), 1);
    EXPECT_EQ(FontAtlas::DefaultFontPath(), mono) << "a file path";
    setenv("QB_UI_FONT", "DejaVu Sans Mono", 1);
    EXPECT_EQ(FontAtlas::DefaultFontPath(), mono) << "a family name";
    unsetenv("QB_UI_FONT");
}

TEST_F(FontAtlasTest, GlyphsAreDrawnOnceAndLaidOutOnTheBaseline) {
    FontAtlas atlas(path, 32, 256, 256);
    EXPECT_GT(atlas.Ascent(), 0);
    EXPECT_LT(atlas.Descent(), 0);
    UiBatch batch;
    // Starts at x 10 on the baseline y 100. The 7 is a texture id that must come back unchanged in
    // the batch's run.
    const glm::vec2 end = atlas.AddText(batch, "Hello", {10, 100}, {1, 1, 1, 1}, 7);
    EXPECT_EQ(atlas.RenderedGlyphCount(), 4) << "H, e, l, o";
    EXPECT_EQ(batch.Runs().size(), 1u);
    EXPECT_EQ(batch.Runs()[0].texture, 7u);
    // Five letters, each a quad of two triangles with six indices. The repeated l shares a drawn
    // glyph but still gets its own quad.
    EXPECT_EQ(batch.Indices().size(), 5u * 6u);
    EXPECT_NEAR(end.x - 10, atlas.MeasureWidth("Hello"), 0.5f);
    EXPECT_EQ(end.y, 100);
    // Cells reach from below the baseline to the ascent above it.
    float top = 0, bottom = 1e9f;
    for (const UiVertex& v : batch.Vertices()) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    // Here y grows upwards, so the highest vertex lies at the baseline plus the ascent.
    EXPECT_FLOAT_EQ(top, 100.0f + static_cast<float>(atlas.Ascent()));
    EXPECT_LT(bottom, 100.0f);
    // The version has to rise when a new glyph changes the pixels, as the lowercase h does next.
    const auto version = atlas.Version();
    atlas.AddText(batch, "hello", {0, 0}, {1, 1, 1, 1}, 7);
    EXPECT_EQ(atlas.RenderedGlyphCount(), 5) << "only the new h";
    atlas.AddText(batch, "Hello", {0, 0}, {1, 1, 1, 1}, 7);
    EXPECT_EQ(atlas.RenderedGlyphCount(), 5);
    EXPECT_GT(atlas.Version(), version);
    // The glyph's coverage is in the atlas.
    const FontAtlas::Glyph* h = atlas.GetGlyph(U'H');
    // Counts the pixels in the glyph's cell that are more than half covered. Pixels are four bytes
    // in rows of 256, and coverage is read from the fourth byte, the alpha.
    int covered = 0;
    for (int y = h->y; y < h->y + h->height; ++y)
        for (int x = h->x; x < h->x + h->width; ++x)
            covered +=
                atlas.Pixels()[(static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4 + 3] >
                128;
    EXPECT_GT(covered, 40);
    EXPECT_LT(atlas.MeasureWidth("iii"), atlas.MeasureWidth("WWW"));
}

TEST_F(FontAtlasTest, MissingCodePointsAreLeftOutAndAFullAtlasIsReported) {
    // Far too small for 26 letters at this size, so the loop over the alphabet below must run out
    // of room.
    FontAtlas atlas(path, 24, 64, 32);
    EXPECT_EQ(atlas.GetGlyph(U'\U0010FFFD'), nullptr); // private use: in no font
    EXPECT_EQ(atlas.GetGlyph(U'\U0010FFFD'), nullptr);
    EXPECT_EQ(atlas.RenderedGlyphCount(), 0);
    // Neither drawn as "?" nor given room, and kerning is taken across the gap.
    EXPECT_FLOAT_EQ(atlas.MeasureWidth("A\xF4\x8F\xBF\xBDV"), atlas.MeasureWidth("AV"));
    UiBatch batch;
    // The four bytes are the UTF-8 form of U+10FFFD, the same code point as above: the pen stays
    // put and no quad is added.
    const glm::vec2 pen = atlas.AddText(batch, "\xF4\x8F\xBF\xBD", {0, 0}, glm::vec4(1), 0);
    EXPECT_EQ(pen, glm::vec2(0, 0));
    EXPECT_TRUE(batch.Empty());
    const auto warnings = Warnings([&] {
        for (char32_t c = U'A'; c <= U'Z'; ++c)
            atlas.GetGlyph(c);
    });
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("full"), std::string::npos);
    EXPECT_THROW(FontAtlas("/nonexistent/font.ttf", 12), std::runtime_error);
    EXPECT_THROW(FontAtlas(path, 0), std::invalid_argument);
}

TEST(Utf8Test, DecodesAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // The last case shows recovery: E2 needs a continuation byte and 28 is none, so E2 alone is
    // replaced, 28 is read again as "(", and the stray A1 is replaced too.
    const std::vector<Case> cases{
        {"Az", {U'A', U'z'}},          {"\xC3\xA9t\xC3\xA9", {U'\u00E9', U't', U'\u00E9'}},
        {"\xE2\x82\xAC", {U'\u20AC'}}, {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"\xC3", {U'\uFFFD'}},         {"\xE2\x28\xA1", {U'\uFFFD', U'(', U'\uFFFD'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // DecodeUtf8 advances at itself, so it must consume at least one byte per call, even on
        // broken input, or this loop would not end.
        for (std::size_t at = 0; at < c.text.size();)
            got.push_back(FontAtlas::DecodeUtf8(c.text, at));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(SpriteCacheTest, SavedPngReadsBackTheRightWayUpAndIsCached) {
    const std::string file = ::testing::TempDir() + "/sprite_cache_test.png";
    // 2 x 2: bottom row red, green; top row blue, white (rows listed bottom-up).
    const std::vector<std::uint8_t> pixels{255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(SavePng(file, 2, 2, pixels));
    SpriteCache cache;
    const auto image = cache.Get(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    // Pixel counts rows from the bottom and packs a colour as red, green, blue, alpha from the
    // high byte down; the alpha of 128 reads back as 0x80.
    EXPECT_EQ(image->Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image->Pixel(1, 0), 0x00FF00FFu);
    EXPECT_EQ(image->Pixel(0, 1), 0x0000FFFFu);
    EXPECT_EQ(image->Pixel(1, 1), 0xFFFFFF80u);
    // The same pointer and an unchanged load count show that the second Get did not read the file
    // again.
    EXPECT_EQ(cache.Get(file), image);
    EXPECT_EQ(cache.LoadCount(), 1);

    const auto warnings = Warnings([&] {
        EXPECT_EQ(cache.Get("/nonexistent/picture.png"), nullptr);
        EXPECT_EQ(cache.Get("/nonexistent/picture.png"), nullptr);
    });
    EXPECT_EQ(warnings.size(), 1u) << "a missing file is reported once";
    // The failed load counts once: the miss is cached as well, so the second request neither
    // retries nor warns.
    EXPECT_EQ(cache.LoadCount(), 2);

    std::string error;
    EXPECT_FALSE(SavePng("/nonexistent/dir/out.png", 2, 2, pixels, &error));
    EXPECT_FALSE(error.empty());
    // 3 x 2 pixels need 24 bytes and only 16 are given. A wrong buffer size throws, while a failed
    // write returns false.
    EXPECT_THROW(SavePng(file, 3, 2, pixels), std::invalid_argument);
    std::filesystem::remove(file);
}

TEST(SavePngTest, AFailedWriteIsReportedWithItsReason) {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    std::string error;
    // On Linux /dev/full opens normally and then fails each write with "no space left", so this
    // tests the write and not the open.
    EXPECT_FALSE(SavePng("/dev/full", 4, 4, pixels, &error)) << "a full device took the file";
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    // Cleared so that the check below cannot pass on the previous message.
    error.clear();
    EXPECT_FALSE(SavePng(::testing::TempDir(), 4, 4, pixels, &error)) << "a folder took the file";
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Engine::Testing
