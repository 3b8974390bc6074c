/*
 * Gathers stateless helpers for parsing and formatting numbers, wall-clock time, text, versions,
 * consent and plane geometry. Number and timestamp texts go through one strict parser that throws
 * std::invalid_argument unless the whole text is used, and version fields are held to the same
 * rule. Amounts are shortened by picking a unit first and rounding afterwards, so the unit choice
 * has to foresee the rounding. The only state kept between calls is the random generator behind
 * the one-argument RandomString; consent lives in the store the caller passes in.
 */
#include "common/extensions/Utils.h"

#include "engine/services/PreferenceStore.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <stdexcept>
#include <vector>

namespace Quillon::Common::Misc::Utils {

namespace {
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Locale does not matter here, because std::from_chars reads only "." as the decimal mark.
// `parameter` just names the culprit in the exception text.
template <class T>
T ParseReal(std::string_view text, const char* parameter) {
    text = Trim(text);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The pointer check rejects trailing characters: "1.5x" parses as 1.5 but stops before the
    // end, so it throws.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        throw std::invalid_argument(std::string(parameter) + " is not a number: \"" + std::string(text) +
                                    "\"");
    return value;
}

// At most one decimal, rounded half away from zero; no trailing ".0".
std::string OneDecimal(double magnitude) {
    // 12.34 becomes 123.4, then 123, then 12.3; 11.97 becomes 12 and takes the branch without
    // decimals.
    const double rounded = std::round(magnitude * 10.0) / 10.0;
    char buffer[64];
    if (rounded == std::floor(rounded))
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    return buffer;
}

// Seconds from 0001-01-01 to 1970-01-01.
constexpr double c_EpochFromYearOne = 62135596800.0;
} // namespace

// "1,5" gives 1.5. Grouped digits are not supported: "1,234.5" turns into "1.234.5", where parsing
// stops at the second dot and throws.
float StringToFloat(std::string_view value) {
    std::string text(value);
    for (char& c : text)
        if (c == ',') c = '.';
    return ParseReal<float>(text, "value");
}

std::string FormatFloat(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    static constexpr std::array<const char*, 11> suffixes = {"k",  "m",  "b",  "tr", "qa", "qu",
                                                             "sp", "ot", "nn", "dc", "ud"};
    const double magnitude = std::abs(value);
    std::string text;
    if (magnitude < 100) {
        // Tests the rounded value, so 999.4 prints as "999" while 999.5 falls through to the units
        // and prints as "1k".
        text = OneDecimal(magnitude);
    } else if (std::round(magnitude) < 1000) {
        text = OneDecimal(std::round(magnitude));
    } else {
        std::size_t band = 0;
        double unit = 1000;
        // Move up while the rounded amount would read 1000 or more of the current unit.
        while (band + 1 < suffixes.size() && std::round(magnitude / unit * 10.0) >= 10000.0) {
            unit *= 1000;
            ++band;
        }
        text = OneDecimal(magnitude / unit) + suffixes[band];
    }
    // The sign is added last because rounding can leave nothing: -0.04 gives "0", not "-0".
    if (value < 0 && text != "0") text.insert(text.begin(), '-');
    return text;
}

// ---- Time ----

double Time::SecondsNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // The local offset, daylight saving included, is added below, so the result can jump when the
    // clock or that offset changes. Don't use it to measure elapsed time.
    localtime_r(&seconds, &local);
    const double sinceEpoch = std::chrono::duration<double>(now.time_since_epoch()).count();
    return sinceEpoch + static_cast<double>(local.tm_gmtoff) + c_EpochFromYearOne;
}

Time::DateTime Time::UnixTimestampToDateTime(std::string_view timestamp) {
    const double milliseconds = ParseReal<double>(timestamp, "timestamp");
    const double micros = std::round(milliseconds * 1000.0);
    // Parsing can yield infinity or NaN, and converting a double that does not fit std::int64_t is
    // undefined. The limit sits just under that type's maximum of about 9.22e18.
    if (!std::isfinite(micros) || std::abs(micros) > 9.0e18)
        throw std::invalid_argument("timestamp is out of range: \"" + std::string(timestamp) + "\"");
    return DateTime(std::chrono::microseconds(static_cast<std::int64_t>(micros)));
}

std::int64_t Time::ConvertDateTimeToUnixTimestamp(DateTime dateTime) {
    // Floor also rounds down before 1970: -1 microsecond gives -1 millisecond, where a plain
    // duration_cast would give 0.
    return std::chrono::floor<std::chrono::milliseconds>(dateTime).time_since_epoch().count();
}

// ---- String ----

bool String::DoesContainCyrillicSymbols(std::string_view text) {
    // Cyrillic letters are U+0400–U+04FF: two-byte UTF-8 sequences led by 0xD0–0xD3.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // char may be signed, which would make 0xD0 negative and fail the range test, hence the
        // casts.
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
    }
    return false;
}

std::string String::RandomString(int length, Extensions::IRandomSource& random) {
    if (length < 0) throw std::invalid_argument("length must not be negative");
    static constexpr std::string_view chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        // The upper bound is exclusive, giving 0 to 35 for the 36 characters. at() turns an answer
        // outside that range into std::out_of_range.
        const int index = random.Range(0, static_cast<int>(chars.size()));
        out += chars.at(static_cast<std::size_t>(index));
    }
    return out;
}

std::string String::RandomString(int length) {
    // Both statics are built on the first call and then reused; seeding anew each time could
    // repeat strings. The generator comes first because the source is constructed from it.
    static Engine::RandomGenerator generator(
        std::random_device{}() ^
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static Extensions::GeneratorRandomSource source(generator);
    return RandomString(length, source);
}

// ---- App ----

App::VersionNumber App::ParseVersion(std::string_view version) {
    std::string cleaned;
    for (char c : version)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ')) cleaned += c;
    // The fields are views into `cleaned`, which must stay alive and unchanged until they are
    // parsed. The loop stores at least one field even for empty text, so fields[0] exists and
    // parse rejects it when empty.
    std::vector<std::string_view> fields;
    std::string_view rest = cleaned;
    while (true) {
        const auto dot = rest.find('.');
        fields.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    const auto parse = [&](std::string_view piece) {
        int value = 0;
        const auto result = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (piece.empty() || result.ec != std::errc() || result.ptr != piece.data() + piece.size())
            throw std::invalid_argument("version is not a version number: \"" + std::string(version) + "\"");
        return value;
    };
    VersionNumber parsed;
    parsed.Major = parse(fields[0]);
    // Later parts are neither read nor checked, so "1.2.7" gives 1.2 with Build 0. A trailing dot,
    // as in "1.", leaves an empty minor and throws.
    if (fields.size() > 1) parsed.Minor = parse(fields[1]);
    return parsed;
}

bool App::IsVersionPlayable(const VersionNumber& neededVersion, const VersionNumber& appVersion) {
    return appVersion >= neededVersion;
}

// Fields compare as numbers, so "1.10" meets "1.9". Since parsing drops the third part, "1.2.0"
// also meets "1.2.7".
bool App::IsVersionPlayable(std::string_view neededVersion, std::string_view appVersion) {
    return IsVersionPlayable(ParseVersion(neededVersion), ParseVersion(appVersion));
}

bool App::GdprConsent(Engine::IPreferenceStore& store) {
    return store.HasKey(c_GdprConsentKey) && store.GetInt(c_GdprConsentKey, 0) == 1;
}

// A refusal is stored as 0 rather than by removing the key, so HasKey can still tell it from a
// question never answered.
void App::SetGdprConsent(Engine::IPreferenceStore& store, bool consent) {
    store.SetInt(c_GdprConsentKey, consent ? 1 : 0);
}

// ---- Math ----

float Math::PlaneDistSquared(const glm::vec3& a, const glm::vec3& b) {
    const float dx = b.x - a.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float Math::PlaneDistSquared2D(const glm::vec2& a, const glm::vec2& b) {
    const float dx = b.x - a.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Comparing squares avoids a square root. The test is strict: points 3 and 4 apart in x and z are
// not closer than 5, so IsPlaneDistFarther is true at exactly that distance.
bool Math::IsPlaneDistCloser(const glm::vec3& a, const glm::vec3& b, float dist) {
    return PlaneDistSquared(a, b) < dist * dist;
}

bool Math::IsPlaneDistFarther(const glm::vec3& a, const glm::vec3& b, float dist) {
    return !IsPlaneDistCloser(a, b, dist);
}

glm::vec3 Math::GetProjection(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 direction = b - a;
    const float lengthSquared = glm::dot(direction, direction);
    // Coinciding points give no direction, and the division below would be by zero.
    if (lengthSquared == 0.0f) return a;
    // The factor is not clamped, so the result can lie outside the segment: a = (0,0,0), b =
    // (2,0,0) and point (3,5,0) give 6 / 4 = 1.5 and thus (3,0,0).
    return a + direction * (glm::dot(point - a, direction) / lengthSquared);
}

} // namespace Quillon::Common::Misc::Utils
