/*
 * Checks a color table looked up by text key. A lookup returns the first entry whose key matches
 * exactly; a missing key logs an error and returns the caller's fallback, or white when none is
 * given. The log capture shows whether each lookup reported a missing key.
 */
#include "ui_effects/ColorsMap.h"

#include "EffectsTestSupport.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;
using Vellum::UI::ColorsMap;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kDim{0.2f, 0.2f, 0.2f, 0.5f};

TEST(ColorsMapTest, LooksUpTheFirstExactKeyAndFallsBackWhenMissing) {
    Runtime rt;
    EffectsTest::LogCapture log;
    // The key win appears twice with different colors, so the result shows which entry is taken.
    // Win differs only in case and counts as missing.
    const ColorsMap map({{"win", kRed}, {"fail", kBlue}, {"win", kBlue}});
    struct Case {
        const char* key;
        std::optional<Color> fallback;
        Color expected;
        bool missing;
    };
    const Case cases[] = {
        {"win", std::nullopt, kRed, false}, // the first of two entries
        {"fail", kDim, kBlue, false},       // found: the default is not used
        {"Win", std::nullopt, Color::White(), true},
        {"draw", kDim, kDim, true},
        {"", std::nullopt, Color::White(), true},
    };
    for (const auto& c : cases) {
        // Both lists are cleared together because Count pairs them by index.
        log.lines.clear();
        log.types.clear();
        EXPECT_EQ(map.GetColor(c.key, c.fallback), c.expected) << c.key;
        EXPECT_EQ(log.Count(std::string("No color with key: ") + c.key, LogType::Error), c.missing ? 1 : 0)
            << c.key;
    }
    EXPECT_EQ(map["fail"], kBlue);
    EXPECT_EQ(map["nothing"], Color::White());
}

} // namespace
