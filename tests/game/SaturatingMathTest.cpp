// Stored numbers may be anything an int holds: the game's arithmetic on them stops at the ends.

#include "game/managers/SaturatingMath.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Vellum::HyperCasualTemplate::Managers;

TEST(SaturatingMath, SumsAndProductsStopAtTheEndsOfInt) {
    struct Case {
        int a, b, sum, difference, product;
    };
    const Case cases[] = {
        {INT_MAX, 300, INT_MAX, INT_MAX - 300, INT_MAX},
        {INT_MAX / 2, 4, INT_MAX / 2 + 4, INT_MAX / 2 - 4, INT_MAX},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1, INT_MAX},
        {-50, 200, 150, -250, -10000},
        {INT_MIN + 10, 20, INT_MIN + 30, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}
