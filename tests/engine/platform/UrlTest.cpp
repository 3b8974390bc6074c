/*
 * Runs SplitUrl over two tables: URLs it must refuse with a reason, and URLs it must split into
 * scheme, host and port. Each row is traced under its own URL, so a failure names the input that
 * caused it.
 */
#include "engine/platform/Url.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::Testing {
namespace {

using namespace std::string_literals;

// Forms that parsers, resolvers and browsers read differently, or that hide what they are.
TEST(SplitUrl, RefusesDoubtfulForms) {
    // Some rows sit just past a limit: port 65536 is one more than 16 bits hold, and a label of 64
    // letters is one more than DNS allows. A literal is split in two where the next letter is
    // itself a hex digit, as the c after \xbc: unsplit, the escape would swallow it.
    const std::string refused[] = {
        "https://quiz.example\xc2\xa0.evil/",       // no-break space
        "https://quiz.example/\xe3\x80\x80",        // ideographic space
        "https://quiz.example/a\xe2\x80\x8b",       // zero-width space
        "https://quiz.example/\xe2\x80\xaegnp.exe", // right-to-left override
        "https://quiz.example/\xff",                // not UTF-8
        "https://quiz.example/\xc0\xaf",            // overlong '/'
        "https://quiz.example/\xed\xa0\x80",        // surrogate
        "https://evil.example\\.good.example/",     // browsers go to evil.example
        "https:\\\\quiz.example/",
        "https://[evil.example]/",
        "https://[fe80::1%25eth0]/", // zone
        "https://quiz.example:/",
        "https://quiz.example:0/",
        "https://quiz.example:0443/",
        "https://quiz.example:65536/",
        "https://quiz.example:443:80/",
        "https://[::1]:/",
        "https://quiz%2eexample/",
        "https://%71uiz.example/",
        "https://quiz\"example/",
        "https://quiz'example/",
        "https://$(reboot).example/",
        "https://`id`.example/",
        "https://quiz_example.com/",
        "https://-quiz.example/",
        "https://quiz..example/",
        "https://quiz.example./",
        "https://" + std::string(64, 'a') + ".example/",
        "https://b\xc3\xbc"
        "cher.example/", // internationalised names go as xn--
        "https://quiz\xe3\x80\x82"
        "example/", // ideographic full stop
        "https://127.1/",
        "https://0x7f.0.0.1/",
        "https://0177.0.0.1/",
        "https://2130706433/",
        "https://1.2.3.4.5/",
        "https://user:pw@quiz.example/",
        "https://@quiz.example/",
        "https://quiz.example@evil.example/",
        "https:/quiz.example/",
        "https:quiz.example/",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        std::string why;
        // The reason starts empty for every row, so text found in it below must come from this
        // call.
        EXPECT_FALSE(SplitUrl(url, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

TEST(SplitUrl, ReadsPlainUrlsAsLibcurlDoes) {
    // The expected parts are as written in the URL: the host keeps its capitals, an IPv6 host
    // loses only its brackets, and a URL that names no port gives an empty one, not the default of
    // its scheme.
    const struct {
        std::string url, scheme, host, port;
    } cases[] = {
        {"https://quiz.example/store", "https", "quiz.example", ""},
        {"HTTPS://Quiz.Example:8443/a?b=c#d", "https", "Quiz.Example", "8443"},
        {"http://192.0.2.1:65535/", "http", "192.0.2.1", "65535"},
        {"https://[2001:db8:0:0::1]/x", "https", "2001:db8:0:0::1", ""},
        {"https://xn--bcher-kva.example/", "https", "xn--bcher-kva.example", ""},
        {"https://a-b.c1.example", "https", "a-b.c1.example", ""},
        {"https://quiz.example/?q=$(reboot)&x=\"y\"#@evil", "https", "quiz.example", ""},
        {"https://quiz.example/caf\xc3\xa9", "https", "quiz.example", ""},
        {"https://localhost:1/", "https", "localhost", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        const auto parts = SplitUrl(c.url, &why);
        // Fatal, because the lines below read through parts; it ends the test at this row and
        // prints the reason for the refusal.
        ASSERT_TRUE(parts.has_value()) << why;
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
    }
}

} // namespace
} // namespace Engine::Testing
