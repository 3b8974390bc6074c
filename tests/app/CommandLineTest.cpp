#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace QuizBrawl;

TEST(CommandLine, AcceptsTheKnownOptions) {
    const auto r =
        ParseCommandLine({"--headless", "--frames", "30", "--seconds", "2.5", "--seed", "4294967295"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 4294967295u);
    EXPECT_FALSE(r.options.help);
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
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
        {{"--prefs", ""}, "option --prefs needs a file path"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.Ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}
