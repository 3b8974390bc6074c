/*
 * Checks exact-key lookup in a SpritesMap and the warning that each miss logs.
 */
#include "ui_effects/SpritesMap.h"

#include "EffectsTestSupport.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;
using Vellum::UI::SpritesMap;

namespace {

TEST(SpritesMapTest, LooksUpTheFirstExactKeyAndWarnsWhenMissing) {
    Runtime rt;
    EffectsTest::LogCapture log;
    const Sprite coin{"ui/coin", 64, 64};
    const Sprite gem{"ui/gem", 32, 48};
    // The second coin entry holds gem, so a lookup that let the last duplicate win would fail the
    // first check below.
    const SpritesMap map({{"coin", coin}, {"gem", gem}, {"coin", gem}});

    EXPECT_EQ(map.GetSprite("coin"), coin);
    EXPECT_EQ(map["gem"], gem);
    EXPECT_TRUE(log.lines.empty());

    // Differs from a stored key only in case.
    EXPECT_EQ(map.GetSprite("Coin"), std::nullopt);
    EXPECT_EQ(map["ruby"], std::nullopt);
    EXPECT_EQ(log.Count("No sprite with key: Coin", LogType::Warning), 1);
    EXPECT_EQ(log.Count("No sprite with key: ruby", LogType::Warning), 1);
}

} // namespace
