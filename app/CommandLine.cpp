/*
 * Turns the program's arguments into a ParseResult in one pass from left to right, stopping at the
 * first error. Two strict number parsers accept a string only if all of it is a number, and the
 * option branches add their own range checks before storing into Options. An option with a value
 * takes the next argument by moving the shared index on, so that value is not examined as an
 * option. After an error, options still holds what was parsed before it, so callers test Ok()
 * first.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace QuizBrawl {

namespace {
// Checking for digits first shuts out forms strtol would accept, such as " 5", "+5" and "-5". A
// parsed value is therefore zero or more, and callers only add their own limits. On failure out
// keeps its old value.
bool ParseLong(const std::string& text, long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtol signals overflow through errno and does not reset it on success, so a value left by
    // an earlier call would look like a failure here.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

// Looser than ParseLong: strtod takes a sign, leading spaces and exponents, so "1e2" gives 100 and
// "-3" gives -3. Callers have to test the sign themselves.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end test refuses trailing text such as "1.5x". strtod reads "inf" and "nan" without an
    // error, and NaN would pass a caller's d <= 0 test, because comparisons with NaN are false.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}
} // namespace

std::string UsageText() {
    return "Usage: quizbrawl [options]\n"
           "\n"
           "Options:\n"
           "  --help           show this text and exit\n"
           "  --headless       run without a window or audio device, on a fixed 1/60 s frame clock\n"
           "  --frames N       stop after N frames\n"
           "  --seconds S      stop after S seconds of game time\n"
           "  --seed N         seed the shared random generator (0 to 4294967295)\n"
           "  --prefs PATH     keep the player's saved state in this file instead of the profile's\n"
           "  --lang CODE      show the game's texts in this language (en, es, ...)\n"
           "  --log            write the development log (off as shipped)\n"
           "  --scene NAME     open this scene instead of the first one (showcase: the renderer's test "
           "scene)\n"
           "  --screenshot PATH\n"
           "                   in a window: save the last frame shown as a PNG\n"
           "  --size WxH       screen (window) size in pixels, default 540x960\n"
           "  --dpi N          screen density in dots per inch, default 160\n"
           "  --safe-area X,Y,W,H\n"
           "                   the part of the screen clear of notches, in pixels from the lower left\n"
           "  --check-assets [DIR]\n"
           "                   check every content file under DIR (default: the game's assets),\n"
           "                   print one line per fault and exit 1 if there is any\n";
}

// Where an option needs a value, a repeat overwrites the earlier one. --help does not end the
// pass, so a bad option after it is still reported as an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances i through its reference capture, so the loop continues after the value. On null
        // the error is already set and the branch only has to return. The next argument is taken
        // whatever it looks like: "--scene --log" asks for a scene called "--log".
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--size") {
            const std::string* v = value("a size such as 540x960");
            if (!v) return result;
            // Splits at the first x: "540x960" gives "540" and "960", while "540x960x2" leaves
            // "960x2", which ParseLong refuses.
            const auto x = v->find('x');
            long w = 0, h = 0;
            // The npos test has to come first, since npos + 1 wraps to 0 and the height would be
            // read from the whole string. The upper bound keeps both values well inside int.
            if (x == std::string::npos || !ParseLong(v->substr(0, x), w) || !ParseLong(v->substr(x + 1), h) ||
                w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                result.error =
                    "option --size needs WIDTHxHEIGHT in pixels, such as 540x960, not \"" + *v + "\"";
                return result;
            }
            o.size = std::make_pair(static_cast<int>(w), static_cast<int>(h));
        } else if (arg == "--dpi") {
            const std::string* v = value("a density");
            if (!v) return result;
            double d = 0;
            if (!ParseDouble(*v, d) || d <= 0) {
                result.error = "option --dpi needs a positive number, not \"" + *v + "\"";
                return result;
            }
            o.dpi = static_cast<float>(d);
        } else if (arg == "--safe-area") {
            const std::string* v = value("X,Y,W,H");
            if (!v) return result;
            std::array<float, 4> parts{};
            std::vector<std::string> pieces;
            // Empty pieces are kept, so "1,,3,4" gives four pieces and fails on the second, while
            // "0,0,540" gives three and fails the count.
            for (std::size_t start = 0;;) {
                const auto comma = v->find(',', start);
                pieces.push_back(
                    v->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            bool ok = pieces.size() == 4;
            // Testing ok first keeps pieces[k] in range when the count is wrong. Zero is accepted
            // here, and main checks the rectangle against the screen once the resolution is set.
            for (std::size_t k = 0; ok && k < 4; ++k) {
                double d = 0;
                ok = ParseDouble(pieces[k], d) && d >= 0;
                parts[k] = static_cast<float>(d);
            }
            if (!ok) {
                result.error = "option --safe-area needs X,Y,W,H in pixels, not \"" + *v + "\"";
                return result;
            }
            o.safeArea = parts;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return result;
            o.scene = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("a file path");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --screenshot needs a file path";
                return result;
            }
            o.screenshotPath = *v;
        } else if (arg == "--log") {
            o.log = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return result;
            long n = 0;
            if (!ParseLong(*v, n) || n <= 0) {
                result.error = "option --frames needs a positive whole number, not \"" + *v + "\"";
                return result;
            }
            o.frames = n;
        } else if (arg == "--seconds") {
            const std::string* v = value("a number of seconds");
            if (!v) return result;
            double s = 0;
            if (!ParseDouble(*v, s) || s <= 0) {
                result.error = "option --seconds needs a positive number, not \"" + *v + "\"";
                return result;
            }
            o.seconds = s;
        } else if (arg == "--seed") {
            const std::string* v = value("a seed");
            if (!v) return result;
            long n = 0;
            if (!ParseLong(*v, n) || n > static_cast<long>(std::numeric_limits<std::uint32_t>::max())) {
                result.error = "option --seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
                return result;
            }
            // Zero is a legal seed; the optional is what tells it apart from having no --seed.
            o.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--lang") {
            const std::string* v = value("a language code");
            if (!v) return result;
            // A shell can pass an empty argument, as in --lang "". Whether the language exists is
            // left to main, which has the loaded texts.
            if (v->empty()) {
                result.error = "option --lang needs a language code";
                return result;
            }
            o.language = *v;
        } else if (arg == "--check-assets") {
            o.checkAssets = true;
            // The directory is optional, so this peeks instead of calling value(). "--check-assets
            // data" takes "data", while in "--check-assets --log" the next argument starts with
            // "--" and is left for the next round.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.assetsDir = args[++i];
        } else if (arg == "--prefs") {
            const std::string* v = value("a file path");
            if (!v) return result;
            if (v->empty()) {
                result.error = "option --prefs needs a file path";
                return result;
            }
            o.prefsPath = *v;
        } else {
            result.error = "unknown option \"" + arg + "\" (see --help)";
            return result;
        }
    }
    return result;
}

} // namespace QuizBrawl
