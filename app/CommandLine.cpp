/*
 * Turns the argument list into an Options value or an error message that names the argument at
 * fault. ParseCommandLine walks the arguments once, left to right; its local helpers fetch an
 * option's value and check its range, and on failure they fill result.error so that the caller
 * only has to return. Numbers pass through ParseNumber, which lets IsDecimal refuse odd spellings
 * before converting. Rules between two options are tested after the loop, so their order on the
 * line does not matter. CheckScreenshotPath stands apart: it asks the file system about a path and
 * creates nothing.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace QuizBrawl {

namespace {

// Values are plain decimal numbers: digits with at most one '.', nothing else. strtod would
// also take leading spaces, signs, exponents, hex and "inf", none of which a person means here.
bool IsDecimal(std::string_view text, bool allowPoint) {
    // At least one digit must turn up, so an empty text and a lone "." are refused, while "5." and
    // ".5" pass.
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && allowPoint && !point) {
            // The flag sends a second point to the refusing branch: "1.2.3" fails at its second
            // '.'.
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Gives a number only when the whole text is one and lies within [min, max], both ends included.
// With `whole` set the point itself is refused, so "3.0" does not count as a whole number.
std::optional<double> ParseNumber(std::string_view text, bool whole, double min, double max) {
    if (!IsDecimal(text, !whole)) return std::nullopt;
    double value = 0;
    // from_chars ignores the locale, so the decimal point is '.' everywhere. It works on a begin
    // and end pointer and needs no closing zero byte, which lets callers pass slices such as the
    // "540" of "540x960".
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Every character must have been used, and a run of digits too large for a double is reported
    // through ec as out of range.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

// Far above any real use, low enough that the values stay exact and the run stays finite.
constexpr double kMaxPixels = 16384;
// The limit also fits a 32-bit long, which keeps the cast in --frames in range where long has that
// size.
constexpr double kMaxFrames = 100000000; // about 19 days at 60 frames per second
constexpr double kMaxSeconds = 1000000;  // about 11 days

} // namespace

// The limits and defaults quoted here are plain text, not built from the constants. A changed
// limit must be edited here, in the check itself and in the range words of its error message.
std::string UsageText() {
    return "Usage: quizbrawl [options]\n"
           "\n"
           "Options:\n"
           "  --help           show this text and exit\n"
           "  --headless       run without a window or audio device, on a fixed 1/60 s frame clock\n"
           "  --frames N       stop after N frames (1 to 100000000)\n"
           "  --seconds S      stop after S seconds of game time (0.01 to 1000000)\n"
           "  --seed N         seed the shared random generator (0 to 4294967295)\n"
           "  --prefs PATH     keep the player's saved state in this file instead of the profile's\n"
           "  --lang CODE      show the game's texts in this language (en, es, ...)\n"
           "  --log            write the development log (off as shipped)\n"
           "  --trace          print one line per game event on standard output: the unscaled time,\n"
           "                   then state, gui show/close, level, answer, hit or money\n"
           "  --dev            turn on the developer shortcuts (the levels' win and lose objects)\n"
           "  --scene NAME     open this scene instead of the first one (showcase: the renderer's test "
           "scene)\n"
           "  --screenshot PATH\n"
           "                   in a window: save the last frame shown as a PNG\n"
           "  --size WxH       screen (window) size in pixels, default 540x960\n"
           "  --dpi N          screen density in dots per inch (10 to 2000), default 160\n"
           "  --safe-area X,Y,W,H\n"
           "                   the part of the screen clear of notches, in pixels from the lower left\n"
           "  --autoplay N     a bot plays N levels (1 to 100000) through the screens, prints a line per\n"
           "                   level and a summary, and exits (3 when the game stops making progress)\n"
           "  --bot-accuracy P the bot's chance of answering right (0 to 1), default 0.7\n"
           "  --bot-input pointer|keys\n"
           "                   the bot taps the buttons (default) or uses the keys 1-4 and Return\n"
           "  --shots DIR      in a window: save DIR/<n>-<Screen>.png as each screen finishes opening\n"
           "  --sound-log FILE headless: write the sounds played (time, clip, volume) to FILE at the end\n"
           "  --check-assets [DIR]\n"
           "                   check every content file under DIR (default: the game's assets),\n"
           "                   print one line per fault and exit 1 if there is any\n"
           "  --open SCREEN    with --dev: open this screen once the lobby is up (CollectionScreen,\n"
           "                   SettingsMenu, RateUsScreen, DevPanel, CheatsScreen), for reviews\n"
           "\n"
           "Numbers are plain decimals (no signs, exponents or hex); a value never starts with \"--\".\n";
}

// Stops at the first bad argument. The options read before it stay in the result, so callers must
// test Ok() before using them. Giving an option a second value replaces the first: "--dpi 100
// --dpi 200" leaves 200.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The next argument as this option's value. One that starts with "--" is the next option,
        // not a value: "--prefs --frames 3" must not make a file named "--frames".
        auto value = [&](const char* what) -> const std::string* {
            // rfind from position 0 can match only at the start, so this is a starts-with test
            // that does not search the whole text. A single dash is let through: "--prefs -x"
            // takes "-x" as the path.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                result.error = "option " + arg + " needs " + what;
                if (i + 1 < args.size()) result.error += ", not the option \"" + args[i + 1] + "\"";
                return nullptr;
            }
            // Moves i onto the value, so the loop's own ++i then lands on the next option. The
            // pointer refers into args, which does not change during the parse.
            return &args[++i];
        };
        // A number within [min, max]; `range` says the same in words for the message.
        auto number = [&](const char* what, bool whole, double min, double max,
                          const char* range) -> std::optional<double> {
            // When the value is missing, `value` has already written the message, so the empty
            // result is handed on without replacing it.
            const std::string* v = value(what);
            if (!v) return std::nullopt;
            auto n = ParseNumber(*v, whole, min, max);
            if (!n)
                result.error = "option " + arg + " needs " + (whole ? "a whole number" : "a decimal number") +
                               " from " + range + ", not \"" + *v + "\"";
            return n;
        };
        // Help does not end the parse: a bad option after it still gives an error, with help set
        // as well.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--size") {
            const std::string* v = value("a size such as 540x960");
            if (!v) return result;
            // Splits at the first 'x'. "540x960" gives "540" and "960"; "1x2x3" gives "1" and
            // "2x3", and ParseNumber refuses the second because of its 'x'.
            const auto x = v->find('x');
            const auto w = x == std::string::npos
                               ? std::nullopt
                               : ParseNumber(std::string_view(*v).substr(0, x), true, 1, kMaxPixels);
            // The npos test matters here: npos + 1 wraps to 0, so without it "540" would be read
            // whole as the height, and as the width too.
            const auto h = x == std::string::npos
                               ? std::nullopt
                               : ParseNumber(std::string_view(*v).substr(x + 1), true, 1, kMaxPixels);
            if (!w || !h) {
                result.error =
                    "option --size needs WIDTHxHEIGHT in pixels from 1 to 16384, such as 540x960, not \"" +
                    *v + "\"";
                return result;
            }
            o.size = std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
        } else if (arg == "--dpi") {
            const auto d = number("a density", false, 10, 2000, "10 to 2000");
            if (!d) return result;
            o.dpi = static_cast<float>(*d);
        } else if (arg == "--safe-area") {
            const std::string* v = value("X,Y,W,H");
            if (!v) return result;
            std::array<float, 4> parts{};
            std::vector<std::string_view> pieces;
            // Cuts at each comma and keeps empty pieces. "0,0,540," gives four pieces, the last of
            // them empty, which ParseNumber then refuses; five numbers give five pieces and fail
            // the count.
            for (std::size_t start = 0;;) {
                const auto comma = v->find(',', start);
                pieces.push_back(std::string_view(*v).substr(
                    start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            bool ok = pieces.size() == 4;
            // `ok` in the condition guards the indexing: with a wrong count the loop never starts,
            // and the first bad number ends it.
            for (std::size_t k = 0; ok && k < 4; ++k) {
                const auto d = ParseNumber(pieces[k], false, 0, kMaxPixels);
                ok = d.has_value();
                if (ok) parts[k] = static_cast<float>(*d);
            }
            if (!ok) {
                result.error =
                    "option --safe-area needs X,Y,W,H in pixels from 0 to 16384, not \"" + *v + "\"";
                return result;
            }
            // Stored only once all four numbers are good, so a bad text never leaves a half-filled
            // rectangle in the options.
            o.safeArea = parts;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return result;
            // An empty argument ("" in a shell) gets through `value`, because it does not begin
            // with "--", so the options that take text refuse it themselves.
            if (v->empty()) {
                result.error = "option --scene needs a scene name";
                return result;
            }
            o.scene = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("a file path");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --screenshot needs a file path";
                return result;
            }
            o.screenshotPath = *v;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--log") {
            o.log = true;
        } else if (arg == "--dev") {
            o.dev = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            const auto n = number("a number of frames", true, 1, kMaxFrames, "1 to 100000000");
            if (!n) return result;
            o.frames = static_cast<long>(*n);
        } else if (arg == "--seconds") {
            const auto s = number("a number of seconds", false, 0.01, kMaxSeconds, "0.01 to 1000000");
            if (!s) return result;
            o.seconds = *s;
        } else if (arg == "--seed") {
            // A double holds every whole number up to 4294967295 exactly, so no seed changes on
            // its way through ParseNumber and the cast.
            const auto n =
                number("a seed", true, 0, std::numeric_limits<std::uint32_t>::max(), "0 to 4294967295");
            if (!n) return result;
            o.seed = static_cast<std::uint32_t>(*n);
        } else if (arg == "--lang") {
            const std::string* v = value("a language code");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --lang needs a language code";
                return result;
            }
            o.language = *v;
        } else if (arg == "--check-assets") {
            // The folder is optional, so `value` cannot be used: it would turn a missing folder
            // into an error. A next argument that does not begin with "--" is taken as the folder.
            o.checkAssets = true;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                if (args[i + 1].empty()) {
                    result.error = "option --check-assets needs a folder, not an empty text";
                    return result;
                }
                o.assetsDir = args[++i];
            }
        } else if (arg == "--autoplay") {
            const auto n = number("a number of levels", true, 1, 100000, "1 to 100000");
            if (!n) return result;
            o.autoplay = static_cast<int>(*n);
        } else if (arg == "--bot-accuracy") {
            const auto p = number("a chance", false, 0, 1, "0 to 1");
            if (!p) return result;
            // Stays unset when the option is absent, rather than taking a default here, so the
            // test after the loop can tell whether it was given.
            o.botAccuracy = *p;
        } else if (arg == "--bot-input") {
            const std::string* v = value("pointer or keys");
            if (!v) return result;
            // The match is exact, so "Keys" is refused. "pointer" stores the same false as leaving
            // the option out.
            if (*v != "pointer" && *v != "keys") {
                result.error = "option --bot-input needs pointer or keys, not \"" + *v + "\"";
                return result;
            }
            o.botKeys = *v == "keys";
        } else if (arg == "--shots") {
            const std::string* v = value("a folder");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --shots needs a folder";
                return result;
            }
            o.shotsDir = *v;
        } else if (arg == "--sound-log") {
            const std::string* v = value("a file path");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --sound-log needs a file path";
                return result;
            }
            o.soundLog = *v;
        } else if (arg == "--prefs") {
            const std::string* v = value("a file path");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --prefs needs a file path";
                return result;
            }
            o.prefsPath = *v;
        } else if (arg == "--open") {
            const std::string* v = value("a screen name");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --open needs a screen name";
                return result;
            }
            // The name is kept as typed; this parser does not compare it with the screens listed
            // in the usage text.
            o.openScreen = *v;
        } else {
            // Also catches a stray word that no option took as its value.
            result.error = "unknown option \"" + arg + "\" (see --help)";
            return result;
        }
    }
    // Waiting until the loop is over lets --bot-accuracy come before --autoplay. The tests on the
    // optionals ask whether a value is present, so "--bot-accuracy 0" counts as given. With both
    // bot options set, the message names --bot-accuracy.
    if (!o.autoplay && (o.botAccuracy || o.botKeys))
        result.error = std::string("option ") + (o.botAccuracy ? "--bot-accuracy" : "--bot-input") +
                       " needs --autoplay N";
    // A developer tool: never part of a normal run.
    if (result.error.empty() && o.openScreen && !o.dev) result.error = "option --open needs --dev";
    return result;
}

// An existing path must be something other than a folder and writable; a path that does not exist
// yet needs a folder in which it can be created. The first failed test gives the message.
std::string CheckScreenshotPath(const std::string& path) {
    namespace fs = std::filesystem;
    const auto fail = [&](const std::string& why) { return "option --screenshot: " + why; };
    struct stat info {};
    // stat follows symbolic links, so a link to a folder is treated as a folder, and a link whose
    // target is missing goes on to the folder checks below.
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return fail("\"" + path + "\" is a folder, not a file");
        if (::access(path.c_str(), W_OK) != 0)
            return fail("cannot write \"" + path + "\": " + std::strerror(errno));
        return {};
    }
    // Only ENOENT can mean "not there yet". Others, such as ENOTDIR when a file stands where a
    // folder is needed, end here. A missing parent folder also gives ENOENT, which is why the
    // folder gets its own stat.
    if (errno != ENOENT) return fail("cannot use \"" + path + "\": " + std::strerror(errno));
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "shot.png" has an empty parent, and stat fails on an empty path, so the
    // current folder is spelled out as ".".
    const std::string folder = parent.empty() ? "." : parent.string();
    if (::stat(folder.c_str(), &info) != 0)
        return fail("no folder \"" + folder + "\" for \"" + path + "\": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) return fail("\"" + folder + "\" is not a folder");
    // Creating an entry in a folder takes both write and search permission on it, hence the two
    // flags.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return fail("cannot write in the folder \"" + folder + "\": " + std::strerror(errno));
    return {};
}

} // namespace QuizBrawl
