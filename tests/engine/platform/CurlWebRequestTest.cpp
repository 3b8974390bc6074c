/*
 * Sends real requests through CurlWebRequest to a small server on the loopback address and checks
 * how each outcome is reported. Route turns the requested path into a fixed reply, and the fixture
 * stores the server's port first so that redirects can name it. The server's list of received
 * paths shows whether a redirect was really followed. The tests without the fixture need no
 * running server: they cover a refused connection, rejected URLs and bad time limits.
 */
#include "engine/platform/CurlWebRequest.h"
#include "tests/engine/platform/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine::Testing {
namespace {

// The running server's port, for redirects that name it in full.
std::atomic<int> g_port{0};

std::string Loopback(const std::string& authorityPrefix, const std::string& host, const std::string& path) {
    return "http://" + authorityPrefix + host + ":" + std::to_string(g_port.load()) + path;
}

// Answers by path: the web request is checked against real sockets, on loopback only.
HttpReply Route(const std::string& path) {
    if (path == "/to-absolute") return {302, "", {{"Location", Loopback("", "127.0.0.1", "/hello")}}};
    if (path == "/to-credentials") return {302, "", {{"Location", Loopback("u:p@", "127.0.0.1", "/hello")}}};
    if (path == "/to-odd-host") return {302, "", {{"Location", Loopback("", "0x7f.0.0.1", "/hello")}}};
    if (path == "/to-network-path")
        return {302, "", {{"Location", "//127.0.0.1:" + std::to_string(g_port.load()) + "/hello"}}};
    if (path == "/to-network-path-credentials")
        return {302, "", {{"Location", "//u:p@127.0.0.1:" + std::to_string(g_port.load()) + "/hello"}}};
    if (path == "/to-shortened-host") return {302, "", {{"Location", Loopback("", "127.1", "/hello")}}};
    if (path == "/hello") return {200, "hello, quiz", {}};
    if (path == "/created") return {201, "made", {}};
    if (path == "/missing") return {404, "no such page", {}};
    if (path == "/broken") return {503, "down", {}};
    if (path == "/exact") return {200, std::string(64, 'x'), {}};
    if (path == "/large") return {200, std::string(65, 'x'), {}};
    if (path == "/slow") return {200, "late", {}, 0.15};
    if (path == "/hang") return {200, "", {}, 0, true};
    if (path == "/to-hello") return {302, "", {{"Location", "/hello"}}};
    if (path == "/to-file") return {302, "", {{"Location", "file:///etc/passwd"}}};
    if (path == "/to-ftp") return {302, "", {{"Location", "ftp://127.0.0.1/x"}}};
    if (path == "/loop") return {302, "", {{"Location", "/loop"}}};
    // A mistyped path in a test thus shows up as an HTTP error and not as a success.
    return {500, "unexpected path", {}};
}

// The expected outcome for one path. The status is the last one received, even when the request as
// a whole failed.
struct Case {
    const char* path;
    WebResult result;
    long status;
    const char* body;
};

class CurlWebRequestTest : public ::testing::Test {
protected:
    // The port is known only once the server member exists, and Route is a plain function that
    // cannot reach the fixture, so it goes through the global.
    void SetUp() override { g_port = server.Port(); }
    LoopbackHttpServer server{Route};
    // The body limit in bytes: /exact sends 64 and passes, /large sends 65 and fails.
    CurlWebRequest web{64};
};

TEST_F(CurlWebRequestTest, ReportsWhatTheServerAnswered) {
    // An oversized body keeps its status of 200 but loses its content. A refused redirect is a
    // connection error, while running out of redirects reports the last 302 as an HTTP error.
    const Case cases[] = {
        {"/hello", WebResult::Success, 200, "hello, quiz"},
        {"/created", WebResult::Success, 201, "made"},
        {"/missing", WebResult::HttpError, 404, "no such page"},
        {"/broken", WebResult::HttpError, 503, "down"},
        {"/exact", WebResult::Success, 200,
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"/large", WebResult::ConnectionError, 200, ""},
        {"/to-hello", WebResult::Success, 200, "hello, quiz"},
        // Redirects may not leave http(s), whatever the server says.
        {"/to-file", WebResult::ConnectionError, 302, ""},
        {"/to-ftp", WebResult::ConnectionError, 302, ""},
        {"/loop", WebResult::HttpError, 302, ""},
        {"/to-absolute", WebResult::Success, 200, "hello, quiz"},
        {"/to-network-path", WebResult::Success, 200, "hello, quiz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const WebResponse r = web.Get(server.Url(c.path), 5.0);
        EXPECT_EQ(WebResultName(r.result), WebResultName(c.result)) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // An error text is present exactly when the request did not succeed, so HTTP errors carry
        // one beside their body.
        EXPECT_EQ(r.error.empty(), c.result == WebResult::Success) << r.error;
        EXPECT_GE(r.elapsedSeconds, 0.0);
        EXPECT_LT(r.elapsedSeconds, 5.0);
    }
}

TEST_F(CurlWebRequestTest, OversizedBodyNamesTheLimit) {
    const WebResponse r = web.Get(server.Url("/large"), 5.0);
    EXPECT_NE(r.error.find("64 bytes"), std::string::npos) << r.error;
}

TEST_F(CurlWebRequestTest, RedirectTargetsPassTheSameCheckAsTheFirstUrl) {
    for (const char* path :
         {"/to-credentials", "/to-network-path-credentials", "/to-odd-host", "/to-shortened-host"}) {
        SCOPED_TRACE(path);
        // Counted beforehand because the list grows over the loop; each path may add only its own
        // first request.
        const std::size_t before = server.Paths().size();
        const WebResponse r = web.Get(server.Url(path), 5.0);
        EXPECT_EQ(WebResultName(r.result), "ConnectionError") << r.error;
        EXPECT_EQ(r.status, 302);
        EXPECT_NE(r.error.find("refused redirect"), std::string::npos) << r.error;
        EXPECT_EQ(server.Paths().size(), before + 1) << "the redirect was followed";
    }
}

TEST_F(CurlWebRequestTest, RedirectLimitStopsALoop) {
    // The result is ignored here. The fixture, and with it the server's list, is new for each
    // test, so the total below belongs to this one call.
    web.Get(server.Url("/loop"), 5.0);
    // The first request and the allowed redirects, no more.
    EXPECT_EQ(server.Paths().size(), static_cast<std::size_t>(CurlWebRequest::MaxRedirects + 1));
}

TEST_F(CurlWebRequestTest, SilentServerTimesOutWithinTheLimit) {
    const WebResponse r = web.Get(server.Url("/hang"), 0.3);
    EXPECT_EQ(WebResultName(r.result), "Timeout") << r.error;
    EXPECT_EQ(r.status, 0);
    // Slightly under the 0.3 s limit, to leave room for timer rounding. The status stays 0 because
    // no answer came.
    EXPECT_GE(r.elapsedSeconds, 0.29);
    EXPECT_LT(r.elapsedSeconds, 2.0);
}

TEST_F(CurlWebRequestTest, SlowAnswerWithinTheLimitArrives) {
    const WebResponse r = web.Get(server.Url("/slow"), 2.0);
    EXPECT_EQ(WebResultName(r.result), "Success") << r.error;
    EXPECT_EQ(r.body, "late");
    // The server waits 0.15 s, so an earlier return would mean the delay was not in effect.
    EXPECT_GE(r.elapsedSeconds, 0.14);
}

TEST(CurlWebRequest, RefusedConnectionIsAConnectionError) {
    CurlWebRequest web;
    const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/";
    const WebResponse r = web.Get(url, 2.0);
    EXPECT_EQ(WebResultName(r.result), "ConnectionError");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    // The refusal must be reported by itself, before the time limit runs out.
    EXPECT_LT(r.elapsedSeconds, 2.0);
}

TEST(CurlWebRequest, RefusesUrlsOtherThanHttpWithoutSending) {
    // Nothing listens on this port. A URL that was sent after all would end as ConnectionError, so
    // InvalidUrl below shows that the check came first.
    const int port = LoopbackHttpServer::ClosedPort();
    const std::string loopback = "127.0.0.1:" + std::to_string(port);
    const std::string urls[] = {
        "",
        "127.0.0.1/hello",
        "file:///etc/passwd",
        "ftp://" + loopback + "/x",
        "gopher://" + loopback + "/",
        "dict://" + loopback + "/",
        "http:///nohost",
        "http://" + loopback + "/a b",
        "http://" + loopback + "/a\nb",
        "http://user:pw@" + loopback + "/",
    };
    CurlWebRequest web;
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const WebResponse r = web.Get(url, 1.0);
        EXPECT_EQ(WebResultName(r.result), "InvalidUrl");
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(CurlWebRequest, TimeLimitMustBePositive) {
    CurlWebRequest web;
    // NaN fails every ordered comparison, so a plain test for "zero or less" would let it through,
    // and infinity is positive yet no usable limit. For libcurl itself a timeout of zero means no
    // limit at all.
    for (double limit : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        try {
            web.Get("http://127.0.0.1:1/", limit);
            ADD_FAILURE() << "accepted " << limit;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("timeoutSeconds"), std::string::npos);
        }
    }
}

} // namespace
} // namespace Engine::Testing
