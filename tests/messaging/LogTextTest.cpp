/*
 * Checks a text formatter with numbered placeholders by comparing a table of results with the
 * expected strings. The table covers item order, escaped braces, padding, value types, null
 * pointers and malformed items.
 */
#include "messaging/LogText.h"

#include <gtest/gtest.h>

using Vellum::Utils::Format;

namespace {
enum class Mode { A = 0, B = 3 };
struct Named {
    std::string Name() const { return "Panel"; }
};
} // namespace

TEST(LogText, CompositeItemsBracesAndAlignment) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // Doubled braces give literal ones, so {{{0}}} with 5 becomes {5}. Width 4 pads ab on the left
    // and -4 pads it on the right. Items with no argument or no valid index stay as written.
    const Case cases[] = {
        {Format("{0}.{1}", "MGame", "OnLoaded"), "MGame.OnLoaded"},
        {Format("{1} before {0}", 1, 2), "2 before 1"},
        {Format("{{{0}}}", 5), "{5}"},
        {Format("[{0,4}][{0,-4}]", "ab"), "[  ab][ab  ]"},
        {Format("{0:0.00}", 1.5), "1.5"},
        {Format("{0} {1} {2} {3}", true, false, 'c', Mode::B), "True False c 3"},
        {Format("{0} {1}", 0.1f, 1e20), "0.1 1e+20"},
        {Format("{0}", Named{}), "Panel"},
        {Format("{0}", static_cast<const Named*>(nullptr)), ""},
        {Format("missing {1} {x} {", 0), "missing {1} {x} {"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}
