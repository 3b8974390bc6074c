#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QuizBrawl {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long> frames;    // stop after this many frames
    std::optional<double> seconds; // stop after this much game time
    std::optional<std::uint32_t> seed;
    std::optional<std::string> prefsPath;         // the preference store's file
    std::optional<std::string> language;          // --lang
    std::optional<std::pair<int, int>> size;      // --size WxH
    std::optional<float> dpi;                     // --dpi N
    std::optional<std::array<float, 4>> safeArea; // --safe-area X,Y,W,H (pixels)
    std::optional<std::string> scene;             // --scene NAME
    std::optional<std::string> screenshotPath;    // --screenshot PATH
    bool log = false;                             // --log: the development log output
    bool trace = false;                           // --trace: one line per game event on stdout
    bool dev = false;                             // --dev: developer shortcuts
    bool checkAssets = false;                     // --check-assets [DIR]
    std::optional<std::string> assetsDir;         // its DIR
    std::optional<std::string> openScreen;        // --open SCREEN (developer runs)
    std::optional<int> autoplay;                  // --autoplay N: a bot plays N levels
    std::optional<double> botAccuracy;            // --bot-accuracy P
    bool botKeys = false;                         // --bot-input keys (pointer otherwise)
    std::optional<std::string> shotsDir;          // --shots DIR
    std::optional<std::string> soundLog;          // --sound-log FILE
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line is valid
    bool Ok() const { return error.empty(); }
};

// Reads the command line (without the program name). Unknown options, missing or malformed
// values are errors with a message that names the option.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

// Why a screenshot could not be written to `path` (empty when it can be tried): checked before
// the run, so a missing folder is found in the first second rather than after the whole run.
// Errors that only writing reveals (a full disk) are still reported when the file is written.
std::string CheckScreenshotPath(const std::string& path);

} // namespace QuizBrawl
