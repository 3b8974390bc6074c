/*
 * Checks ParseCommandLine from both sides: accepted options arrive as typed values, and refused
 * ones produce an error naming the option. The result is read in a fixed order, Ok first and the
 * options after it, because several options are optional values that are dereferenced.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace QuizBrawl;

TEST(CommandLine, AcceptsTheKnownOptions) {
    // The seed is the largest unsigned 32-bit number, so parsing it as a signed int would not do.
    const auto r =
        ParseCommandLine({"--headless", "--frames", "30", "--seconds", "2.5", "--seed", "4294967295"});
    // ASSERT ends the test on failure, so the dereference of seconds below is not reached without
    // a successful parse.
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 4294967295u);
    EXPECT_FALSE(r.options.help);
}

TEST(CommandLine, ReadsScreenSettings) {
    const auto r =
        ParseCommandLine({"--size", "1080x2340", "--dpi", "440", "--safe-area", "0,102,1080,2136"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.size, std::make_pair(1080, 2340));
    EXPECT_FLOAT_EQ(*r.options.dpi, 440);
    // The four numbers keep their order on the command line: X 0, Y 102, width 1080, height 2136.
    EXPECT_EQ(*r.options.safeArea, (std::array<float, 4>{0, 102, 1080, 2136}));
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The rows sit at the edges of what is accepted: zero, negatives, trailing letters, a missing
    // or empty value, and one number too few or too many. The seed 4294967296 is one above the
    // value accepted in the first test.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "option --frames needs a number of frames"},
        {{"--frames", "0"}, "--frames needs a positive whole number"},
        {{"--frames", "-3"}, "--frames needs a positive whole number"},
        {{"--frames", "12x"}, "--frames needs a positive whole number"},
        {{"--seconds", "nan"}, "--seconds needs a positive number"},
        {{"--seconds", "-1"}, "--seconds needs a positive number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--prefs"}, "option --prefs needs a file path"},
        {{"--size", "540"}, "option --size needs WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "option --size needs WIDTHxHEIGHT"},
        {{"--size", "540x-1"}, "option --size needs WIDTHxHEIGHT"},
        {{"--dpi", "0"}, "option --dpi needs a positive number"},
        {{"--safe-area", "1,2,3"}, "option --safe-area needs X,Y,W,H"},
        {{"--safe-area", "1,2,3,4,5"}, "option --safe-area needs X,Y,W,H"},
        {{"--prefs", ""}, "option --prefs needs a file path"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.Ok()) << c.args[0];
        // Searching for a part of the message leaves room for other wording around it.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}
