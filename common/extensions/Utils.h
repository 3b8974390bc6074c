#pragma once

#include "common/extensions/RandomSource.h"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class IPreferenceStore;
}

namespace Quillon::Common::Misc::Utils {

// Blend settings of the engine's standard material.
enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

// Parses a real number written with "." or "," as the decimal mark, with optional sign,
// exponent and surrounding white space; std::invalid_argument when the text is no number.
float StringToFloat(std::string_view value);

// A short display form of an amount: below 100 with at most one decimal ("12.5"), below
// 1000 whole ("999"), then in thousands "k", millions "m", and on through "b", "tr", "qa",
// "qu", "sp", "ot", "nn", "dc", "ud" for each further power of a thousand, each with at most
// one decimal ("1.5k", "12m"). A value that would round up to 1000 of its unit is written
// in the next one ("1k", not "1000"); negative values keep their sign ("-2.5k").
std::string FormatFloat(double value);

namespace Time {

// A point in time, in UTC.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

// Seconds (with fractions) from 0001-01-01 00:00 to the current local date and time.
double SecondsNow();
// 1970-01-01 00:00 UTC plus `timestamp` milliseconds (a real number in text);
// std::invalid_argument when the text is no finite number.
DateTime UnixTimestampToDateTime(std::string_view timestamp);
// Whole milliseconds (rounded down) from 1970-01-01 00:00 UTC.
std::int64_t ConvertDateTimeToUnixTimestamp(DateTime dateTime);

} // namespace Time

namespace String {

// Whether the text (UTF-8) holds a Cyrillic letter.
bool DoesContainCyrillicSymbols(std::string_view text);
// `length` characters drawn uniformly from A–Z and 0–9. Without a source, from a generator
// seeded once per process from the clock, so calls in quick succession still differ.
std::string RandomString(int length);
std::string RandomString(int length, Extensions::IRandomSource& random);

} // namespace String

namespace App {

struct VersionNumber {
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
    friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
};

// (major, minor, 0) of a version text: Latin letters and spaces are dropped ("v1.2 beta" is
// 1.2), the text is split at "." and the first two parts read; a missing minor counts as 0.
// std::invalid_argument when a number is unreadable.
VersionNumber ParseVersion(std::string_view version);
// Whether an app of `appVersion` meets `neededVersion`: compared major first, then minor,
// then build.
bool IsVersionPlayable(const VersionNumber& neededVersion, const VersionNumber& appVersion);
bool IsVersionPlayable(std::string_view neededVersion, std::string_view appVersion);

inline constexpr const char* c_GdprConsentKey = "GDPRConsent";
// Stored under "GDPRConsent": true only when the key holds 1.
bool GdprConsent(Engine::IPreferenceStore& store);
void SetGdprConsent(Engine::IPreferenceStore& store, bool consent);

} // namespace App

namespace Math {

// Squared distance in the horizontal (x, z) plane.
float PlaneDistSquared(const glm::vec3& a, const glm::vec3& b);
// Squared distance over x and y.
float PlaneDistSquared2D(const glm::vec2& a, const glm::vec2& b);
bool IsPlaneDistCloser(const glm::vec3& a, const glm::vec3& b, float dist);
bool IsPlaneDistFarther(const glm::vec3& a, const glm::vec3& b, float dist);
// The foot of the perpendicular from `point` onto the line through `a` and `b`; `a` when the
// two coincide.
glm::vec3 GetProjection(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b);

} // namespace Math

} // namespace Quillon::Common::Misc::Utils
