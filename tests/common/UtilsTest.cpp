/*
 * Checks helper functions for time, text, versions, consent, plane geometry and number formatting,
 * mostly by running tables of inputs against expected results. Malformed text and a negative
 * length are expected to throw std::invalid_argument. Random numbers and stored preferences are
 * passed in where a test needs exact results. SecondsNow reads the real clock and is compared with
 * a tolerance.
 */
#include "ExtensionsTestSupport.h"

#include "common/extensions/SerializableVector.h"
#include "common/extensions/Utils.h"
#include "engine/services/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace Utils = Quillon::Common::Misc::Utils;
using Utils::App::VersionNumber;

TEST(UtilsTime, UnixMillisecondsRoundTrip) {
    struct Case {
        std::string text;
        // What the round trip returns, in whole milliseconds.
        std::int64_t back;
    };
    // The text may have spaces around it, a sign, a fraction or an exponent. The fraction is lost
    // on the way back: 1500.9 gives 1500.
    const Case cases[] = {{"1500", 1500},   {"0", 0},         {" 1700000000123 ", 1700000000123},
                          {"1500.9", 1500}, {"-1500", -1500}, {"1.5e3", 1500}};
    for (const Case& c : cases)
        EXPECT_EQ(Utils::Time::ConvertDateTimeToUnixTimestamp(Utils::Time::UnixTimestampToDateTime(c.text)),
                  c.back)
            << c.text;
    // 24 * 60 * 60 * 1000 = 86400000 milliseconds, exactly one day.
    const auto date = Utils::Time::UnixTimestampToDateTime("86400000");
    EXPECT_EQ(std::chrono::floor<std::chrono::days>(date).time_since_epoch().count(), 1)
        << "one day after 1970-01-01";
    // "12ms" starts with a valid number but has trailing text, "nan" is no point in time, and
    // "1e400" exceeds the range of a double.
    for (const char* bad : {"", "abc", "12ms", "nan", "1e400"})
        EXPECT_THROW(Utils::Time::UnixTimestampToDateTime(bad), std::invalid_argument) << bad;
}

TEST(UtilsTime, SecondsNowCountsFromYearOneInLocalTime) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // 62135596800 is the number of seconds from the start of year 1 to 1970: 719162 days of 86400
    // seconds. Adding tm_gmtoff turns UTC into local time.
    const double expected = static_cast<double>(now) + static_cast<double>(local.tm_gmtoff) + 62135596800.0;
    // The clock is read twice, once here and once in the helper, so a small difference is allowed.
    EXPECT_NEAR(Utils::Time::SecondsNow(), expected, 2.0);
}

TEST(UtilsText, StringToFloatAcceptsEitherDecimalMark) {
    struct Case {
        std::string text;
        float value;
    };
    const Case cases[] = {{"1.5", 1.5f}, {"1,5", 1.5f},    {"  -2,25 ", -2.25f},
                          {"+3", 3.0f},  {"1e3", 1000.0f}, {"0", 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Utils::StringToFloat(c.text), c.value) << c.text;
    // A text may hold one decimal mark at most. "1,000.5" is refused because the comma is not
    // taken as a thousands separator.
    for (const char* bad : {"", "x", "1.2.3", "1,000.5"})
        EXPECT_THROW(Utils::StringToFloat(bad), std::invalid_argument) << bad;
}

TEST(UtilsText, CyrillicLettersAreFoundAnywhereInTheText) {
    struct Case {
        std::string text;
        bool cyrillic;
    };
    // The accented Latin text with the check mark is there to show that being outside ASCII is not
    // enough to count as Cyrillic.
    const Case cases[] = {
        {"Hello", false}, {"Привет", true},     {"abc я", true},
        {"Ёж", true},     {"ё", true}, // lower-case yo as well as the upper-case one
        {"їжак", true},   {"Ünïcödé ✓", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::String::DoesContainCyrillicSymbols(c.text), c.cyrillic) << c.text;
}

TEST(UtilsText, RandomStringDrawsFromCapitalsAndDigits) {
    // The scripted indexes sit at the edges of the alphabet: 0 is A, 25 is Z, 26 is 0 and 35 is 9.
    ScriptedRandom random{0, 25, 26, 35};
    EXPECT_EQ(Utils::String::RandomString(4, random), "AZ09");
    // One request per character, with 36 as an exclusive upper bound because the last valid index
    // is 35.
    EXPECT_EQ(random.IntRequests, (std::vector<std::pair<int, int>>(4, {0, 36})));
    EXPECT_EQ(Utils::String::RandomString(0, random), "");
    EXPECT_THROW(Utils::String::RandomString(-1, random), std::invalid_argument);
    std::set<std::string> seen;
    // With 36 to the power of 12 possible strings a chance repeat is out of the question in
    // practice, so a duplicate would point to the generator being restarted on each call.
    for (int i = 0; i < 50; ++i) {
        const std::string s = Utils::String::RandomString(12);
        EXPECT_EQ(s.size(), 12u);
        EXPECT_EQ(s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 50u) << "calls in quick succession give different strings";
}

TEST(UtilsApp, VersionsParseToMajorMinorAndCompareBySignificance) {
    struct Parse {
        std::string text;
        VersionNumber version;
    };
    // The third part stays 0 even when the text has one: "v1.2.3" gives 1, 2, 0. A leading v and
    // text after a space are accepted, while "1.2-rc" is refused.
    const Parse parses[] = {
        {"1.2", {1, 2, 0}}, {"v1.2.3", {1, 2, 0}}, {"2.10 beta", {2, 10, 0}}, {"3", {3, 0, 0}}};
    for (const Parse& p : parses)
        EXPECT_EQ(Utils::App::ParseVersion(p.text), p.version) << p.text;
    for (const char* bad : {"", "beta", "1.2-rc", "1..2"})
        EXPECT_THROW(Utils::App::ParseVersion(bad), std::invalid_argument) << bad;

    struct Play {
        VersionNumber needed, app;
        bool playable;
    };
    // The major number decides first, and the minor counts just when the majors are equal: 1.5
    // runs on 2.0 although 5 is greater than 0. An equal version is playable.
    const Play plays[] = {
        {{1, 5, 0}, {2, 0, 0}, true}, // a newer major release meets an older minor
        {{1, 0, 0}, {1, 2, 0}, true},  {{1, 2, 0}, {1, 2, 0}, true},
        {{1, 3, 0}, {1, 2, 0}, false}, {{2, 0, 0}, {1, 9, 0}, false},
    };
    for (const Play& p : plays)
        EXPECT_EQ(Utils::App::IsVersionPlayable(p.needed, p.app), p.playable)
            << p.needed.Major << "." << p.needed.Minor << " vs " << p.app.Major << "." << p.app.Minor;
    EXPECT_TRUE(Utils::App::IsVersionPlayable("1.5", "2.0"));
}

TEST(UtilsApp, GdprConsentIsOneUnderItsKey) {
    Engine::MemoryPreferenceStore store;
    EXPECT_FALSE(Utils::App::GdprConsent(store));
    Utils::App::SetGdprConsent(store, true);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store.GetInt("GDPRConsent", -1), 1);
    EXPECT_TRUE(Utils::App::GdprConsent(store));
    Utils::App::SetGdprConsent(store, false);
    EXPECT_EQ(store.GetInt("GDPRConsent", -1), 0);
    EXPECT_FALSE(Utils::App::GdprConsent(store));
    // Consent means exactly 1; another non-zero value does not count.
    store.SetInt("GDPRConsent", 2);
    EXPECT_FALSE(Utils::App::GdprConsent(store));
}

TEST(UtilsMath, PlaneDistancesAndProjection) {
    // x differs by 3 and z by 4, so the squared plane distance is 9 + 16 = 25 whatever y holds.
    const glm::vec3 a{1, 5, 2}, b{4, -7, 6};
    EXPECT_FLOAT_EQ(Utils::Math::PlaneDistSquared(a, b), 25.0f) << "height is ignored";
    EXPECT_FLOAT_EQ(Utils::Math::PlaneDistSquared2D({1, 2}, {4, 6}), 25.0f);
    EXPECT_TRUE(Utils::Math::IsPlaneDistCloser(a, b, 5.1f));
    // The distance is exactly 5: at the limit itself "closer" is false and "farther" is true.
    EXPECT_FALSE(Utils::Math::IsPlaneDistCloser(a, b, 5.0f));
    EXPECT_TRUE(Utils::Math::IsPlaneDistFarther(a, b, 5.0f));
    EXPECT_EQ(Utils::Math::GetProjection({2, 3, 0}, {0, 0, 0}, {4, 0, 0}), glm::vec3(2, 0, 0));
    // The result lies beyond the end point at z = 2, so the projection goes onto the whole line
    // and is not clamped to the segment.
    EXPECT_EQ(Utils::Math::GetProjection({5, 5, 5}, {0, 0, 0}, {0, 0, 2}), glm::vec3(0, 0, 5));
    // Both line points coincide, leaving no direction to project on; the point itself is returned.
    EXPECT_EQ(Utils::Math::GetProjection({9, 9, 9}, {1, 1, 1}, {1, 1, 1}), glm::vec3(1, 1, 1));
    const Quillon::Common::Misc::SerializableVector3 stored{1, 2, 3};
    EXPECT_EQ(stored.ToVector3(), glm::vec3(1, 2, 3));
    EXPECT_EQ((Quillon::Common::Misc::SerializableVector2{4, 5}.ToVector2()), glm::vec2(4, 5));
}

TEST(UtilsFormat, FormatFloatShortensByPowersOfAThousand) {
    struct Case {
        double value;
        std::string text;
    };
    // Rounding comes before the choice of suffix: 999.6 rounds to 1000 and becomes 1k, and 999999
    // becomes 1m rather than 1000k. Plain values from 100 up show no decimal, and a zero decimal
    // is dropped. Past the last suffix the number just grows, as in 5000ud, and -0.01 rounds to 0
    // without a minus sign.
    const Case cases[] = {
        {0, "0"},       {5, "5"},         {12.25, "12.3"},  {99.94, "99.9"},   {100, "100"},
        {999.4, "999"}, {999.6, "1k"},    {1000, "1k"},     {1500, "1.5k"},    {999949, "999.9k"},
        {999999, "1m"}, {2.5e6, "2.5m"},  {3e9, "3b"},      {4.2e12, "4.2tr"}, {1e15, "1qa"},
        {1e18, "1qu"},  {1e21, "1sp"},    {1e24, "1ot"},    {1e27, "1nn"},     {1e30, "1dc"},
        {1e33, "1ud"},  {5e36, "5000ud"}, {-2500, "-2.5k"}, {-0.01, "0"},      {-42, "-42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::FormatFloat(c.value), c.text) << c.value;
}
