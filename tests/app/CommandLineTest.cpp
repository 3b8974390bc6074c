/*
 * Checks how lists of arguments turn into options or into an error message, and how a screenshot
 * path is judged before a run. ParseCommandLine takes the arguments without the program name and
 * returns one result: Ok() tells whether parsing worked, error holds the message and options holds
 * the values read. Tests that dereference an option stop first if Ok() is false, as the option may
 * then hold nothing. They share no state and can run in any order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace QuizBrawl;

TEST(CommandLine, AcceptsTheKnownOptions) {
    // The seed is 2^32 - 1, the top of its range. It does not fit a signed 32-bit int, so reading
    // it through one would lose the value.
    const auto r =
        ParseCommandLine({"--headless", "--frames", "30", "--seconds", "2.5", "--seed", "4294967295"});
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
    // The four numbers keep the order they were typed in: x, y, width, height. Whole numbers this
    // small are exact in a float, so the arrays can be compared without a tolerance.
    EXPECT_EQ(*r.options.safeArea, (std::array<float, 4>{0, 102, 1080, 2136}));
}

TEST(CommandLine, DeveloperRunsMayNameAScreenToOpen) {
    // --open stands before the --dev it depends on, so the parser may not refuse it on sight:
    // whether --dev is present can be decided only once the whole list has been read.
    const auto r = ParseCommandLine({"--open", "CollectionScreen", "--dev"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.dev);
    EXPECT_EQ(r.options.openScreen, "CollectionScreen");
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.dev) << "off unless asked for";
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        // A piece of the message, not all of it. The first full row for an option spells out the
        // range, and later rows can stop at "needs a whole number".
        std::string expected;
    };
    // The rows probe the borders of each format. A value starting with two dashes counts as the
    // next option, so --prefs --frames lacks its path, while -3 is taken as a value and fails as a
    // number. "0x960" is a width of zero, not hexadecimal. The 23-digit frame count overflows 64
    // bits, and a 1 with 400 zeros is beyond a double's largest value of about 1.8e308; both must
    // end as ordinary errors. 100000001 and 16385 are one above their limits.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "option --frames needs a number of frames"},
        {{"--frames", "0"}, "option --frames needs a whole number from 1 to 100000000, not \"0\""},
        {{"--frames", "-3"}, "option --frames needs a whole number"},
        {{"--frames", "12x"}, "option --frames needs a whole number"},
        {{"--frames", "100000001"}, "option --frames needs a whole number"},
        {{"--frames", "99999999999999999999999"}, "option --frames needs a whole number"},
        {{"--frames", "1.5"}, "option --frames needs a whole number"},
        {{"--seconds", "nan"}, "option --seconds needs a decimal number from 0.01 to 1000000"},
        {{"--seconds", "-1"}, "option --seconds needs a decimal number"},
        {{"--seconds", "inf"}, "option --seconds needs a decimal number"},
        {{"--seconds", " 1"}, "option --seconds needs a decimal number"},
        {{"--seconds", "1 "}, "option --seconds needs a decimal number"},
        {{"--seconds", "0x10"}, "option --seconds needs a decimal number"},
        {{"--seconds", "1e3"}, "option --seconds needs a decimal number"},
        {{"--seconds", "+1"}, "option --seconds needs a decimal number"},
        {{"--seconds", "1.2.3"}, "option --seconds needs a decimal number"},
        {{"--seconds", "."}, "option --seconds needs a decimal number"},
        {{"--seconds", "0"}, "option --seconds needs a decimal number"},
        {{"--seconds", "1000000.5"}, "option --seconds needs a decimal number"},
        {{"--seed", "4294967296"}, "option --seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "option --seed needs a whole number"},
        {{"--seed", " 7"}, "option --seed needs a whole number"},
        {{"--prefs"}, "option --prefs needs a file path"},
        {{"--prefs", "--frames", "3"}, "option --prefs needs a file path, not the option \"--frames\""},
        {{"--lang", "--headless"}, "option --lang needs a language code, not the option \"--headless\""},
        {{"--lang", ""}, "option --lang needs a language code"},
        {{"--scene", ""}, "option --scene needs a scene name"},
        {{"--scene", "--log"}, "option --scene needs a scene name, not the option"},
        {{"--screenshot", "--frames"}, "option --screenshot needs a file path, not the option"},
        {{"--check-assets", ""}, "option --check-assets needs a folder"},
        {{"--open", "DevPanel"}, "option --open needs --dev"},
        {{"--dev", "--open"}, "option --open needs a screen name"},
        {{"--size", "540"}, "option --size needs WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "option --size needs WIDTHxHEIGHT"},
        {{"--size", "540x-1"}, "option --size needs WIDTHxHEIGHT"},
        {{"--size", "0x10x960"}, "option --size needs WIDTHxHEIGHT"},
        {{"--size", " 540x960"}, "option --size needs WIDTHxHEIGHT"},
        {{"--size", "16385x960"}, "option --size needs WIDTHxHEIGHT"},
        {{"--dpi", "0"}, "option --dpi needs a decimal number from 10 to 2000"},
        {{"--dpi", "1e300"}, "option --dpi needs a decimal number"},
        {{"--dpi", "3.5e38"}, "option --dpi needs a decimal number"},
        {{"--dpi", "1e-300"}, "option --dpi needs a decimal number"},
        {{"--dpi", "0.0000001"}, "option --dpi needs a decimal number"},
        {{"--dpi", "1" + std::string(400, '0')}, "option --dpi needs a decimal number"},
        {{"--dpi", "0x10"}, "option --dpi needs a decimal number"},
        {{"--dpi", " 160"}, "option --dpi needs a decimal number"},
        {{"--dpi", "--frames"}, "option --dpi needs a density, not the option \"--frames\""},
        {{"--safe-area", "1,2,3"}, "option --safe-area needs X,Y,W,H"},
        {{"--safe-area", "1,2,3,4,5"}, "option --safe-area needs X,Y,W,H"},
        {{"--safe-area", "0, 0,10,10"}, "option --safe-area needs X,Y,W,H"},
        {{"--safe-area", "0,0,1e300,10"}, "option --safe-area needs X,Y,W,H"},
        {{"--safe-area", "0,0,0x10,10"}, "option --safe-area needs X,Y,W,H"},
        {{"--safe-area", "0,0,16385,10"}, "option --safe-area needs X,Y,W,H"},
        {{"--prefs", ""}, "option --prefs needs a file path"},
        {{"--autoplay", "0"}, "option --autoplay needs a whole number from 1 to 100000, not \"0\""},
        {{"--autoplay", "--headless"}, "option --autoplay needs a number of levels, not the option"},
        {{"--autoplay", "2", "--bot-accuracy", "1.5"}, "option --bot-accuracy needs a decimal number from 0 to 1"},
        {{"--autoplay", "2", "--bot-input", "mouse"}, "option --bot-input needs pointer or keys, not \"mouse\""},
        {{"--bot-accuracy", "0.5"}, "option --bot-accuracy needs --autoplay N"},
        {{"--bot-input", "keys"}, "option --bot-input needs --autoplay N"},
        {{"--shots", ""}, "option --shots needs a folder"},
        {{"--shots", "--seed"}, "option --shots needs a folder, not the option"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        // An option whose value is missing has a single argument, so the second is printed only if
        // it exists.
        EXPECT_FALSE(r.Ok()) << c.args[0] << ' ' << (c.args.size() > 1 ? c.args[1] : "");
        // An empty error fails here too, because find then returns npos. Both checks are EXPECTs,
        // so one bad row does not hide the rest.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST(CommandLine, ReadsTheBotsOptions) {
    const auto r = ParseCommandLine({"--autoplay", "20", "--bot-accuracy", "0.25", "--bot-input", "keys", "--shots", "out"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.autoplay, 20);
    EXPECT_DOUBLE_EQ(*r.options.botAccuracy, 0.25);
    EXPECT_TRUE(r.options.botKeys);
    EXPECT_EQ(r.options.shotsDir, "out");
    // The other input kind, with the bot options in the opposite order and the accuracy at its
    // upper limit of 1, which is still allowed.
    const auto pointer = ParseCommandLine({"--autoplay", "1", "--bot-input", "pointer", "--bot-accuracy", "1"});
    ASSERT_TRUE(pointer.Ok()) << pointer.error;
    EXPECT_FALSE(pointer.options.botKeys);
    EXPECT_DOUBLE_EQ(*pointer.options.botAccuracy, 1.0);
}

// The limits belong to their ranges: 100000000 frames pass here, while 100000001 fail in the table
// above. The safe area may have a fraction in it and even a height of 0, unlike --size, whose
// sides start at 1.
TEST(CommandLine, AcceptsDecimalsAtTheEdgesOfEachRange) {
    const auto r =
        ParseCommandLine({"--frames", "100000000", "--seconds", "0.01", "--seed", "0", "--dpi", "10",
                          "--size", "16384x1", "--safe-area", "0,0.5,16384,0", "--check-assets"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.frames, 100000000);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 0.01);
    EXPECT_EQ(r.options.seed, 0u);
    EXPECT_FLOAT_EQ(*r.options.dpi, 10);
    EXPECT_EQ(r.options.size, std::make_pair(16384, 1));
    // The folder after --check-assets may be left out: the flag is set and assetsDir stays unset.
    // A folder given as empty text is an error instead, as the table above shows.
    EXPECT_TRUE(r.options.checkAssets);
    EXPECT_FALSE(r.options.assetsDir) << "a following option is not the folder";
    // The upper limit, a fraction, a bare trailing point and a leading zero are all accepted
    // spellings. Only acceptance is checked here, not the value read.
    for (const char* dpi : {"2000", "326.5", "160.", "0160"}) {
        const auto d = ParseCommandLine({"--dpi", dpi});
        EXPECT_TRUE(d.Ok()) << dpi << ": " << d.error;
    }
}

// CheckScreenshotPath returns an empty string for a usable path and otherwise the reason it is
// not. The paths under /dev and /proc tie these cases to Linux: /proc/version is a file, so
// nothing can be created beneath it.
TEST(CommandLine, ScreenshotPathIsCheckedBeforeTheRun) {
    const std::string dir = ::testing::TempDir();
    const struct {
        std::string path;
        std::string expected; // empty: usable
    } cases[] = {
        {dir + "/shot.png", ""},
        {"shot-in-the-working-folder.png", ""},
        {"/dev/full", ""}, // writable; that it is full shows only when written
        {dir + "/no-such-folder/shot.png", "option --screenshot: no folder"},
        {dir, "is a folder, not a file"},
        {"/proc/version/shot.png", "option --screenshot: cannot use"},
    };
    for (const auto& c : cases) {
        const std::string why = CheckScreenshotPath(c.path);
        // A usable path must give exactly no text, whereas a refusal needs only to contain the
        // expected words, since the full message may also name the path.
        if (c.expected.empty()) {
            EXPECT_EQ(why, "") << c.path;
        } else {
            EXPECT_NE(why.find(c.expected), std::string::npos) << c.path << ": " << why;
        }
    }
}
