/*
 * Drives awaitable web requests through frames and checks when, where and with what they finish.
 * CurlWebRequest talks to a server on the loopback address, while ScriptedWebRequest answers from
 * a table set by the test. A request is started with GetAsync, stays pending while frames are run,
 * and is read with Result once done. Asynchronous use needs a live Runtime and a request object
 * owned by a shared_ptr; otherwise GetAsync throws. Network trouble, by contrast, comes back as a
 * WebResponse with its own result name.
 */
#include "engine/core/Engine.h"
#include "engine/platform/CurlWebRequest.h"
#include "engine/platform/ScriptedWebRequest.h"
#include "tests/engine/platform/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Engine::Testing {
namespace {

using namespace std::chrono_literals;

// Runs frames with a real pause between them, as a window's main loop would, until `done`
// holds or `maxFrames` have run. Returns the frames run.
long RunRealFrames(HeadlessDriver& driver, const std::function<bool()>& done, long maxFrames = 3000) {
    // The condition is tested before each frame, so one that already holds runs no frames and
    // returns 0. With the default limit and a pause of at least 1 ms, a stuck request gets about
    // three seconds, longer than the 2-second time limits used here.
    long frames = 0;
    while (!done() && frames < maxFrames) {
        driver.Frame();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    return frames;
}

Awaitable<WebResponse> FetchTwiceInOrder(IWebRequest& web, std::string first, std::string second,
                                         std::vector<std::string>& log) {
    // The second request is not started until the first has answered and its body is logged, so
    // the log gives the order of completion. The URLs are taken by value and live in the
    // coroutine; `web` and `log` are references and must outlive it.
    WebResponse a = co_await web.GetAsync(first, 2.0);
    log.push_back(a.body);
    WebResponse b = co_await web.GetAsync(second, 2.0);
    log.push_back(b.body);
    co_return b;
}

// The starting values mark a coroutine that has not resumed: frame -1 is no real frame count. The
// test owns the object, and FetchNoting writes to it by reference.
struct Resumption {
    std::thread::id thread;
    long frame = -1;
    bool resumed = false;
};

// Coroutines take what they use as parameters: a lambda's captures would die with the
// temporary lambda before the coroutine resumes.
Awaitable<WebResponse> FetchNoting(IWebRequest& web, std::string url, Resumption& seen) {
    WebResponse r = co_await web.GetAsync(url, 2.0);
    // This runs directly after the await, so it records the thread and frame that continued the
    // coroutine, not those that started it.
    seen = {std::this_thread::get_id(), Time::FrameCount(), true};
    co_return r;
}

TEST(WebRequestAsync, ResumesOnTheMainLoopWhileFramesGoOn) {
    LoopbackHttpServer server([](const std::string& path) {
        if (path == "/slow") return HttpReply{200, "answer", {}, 0.1};
        return HttpReply{404, "", {}};
    });
    Runtime rt;
    HeadlessDriver driver(rt);
    auto web = std::make_shared<CurlWebRequest>();

    Resumption seen;
    const auto called = std::chrono::steady_clock::now();
    auto fetch = FetchNoting(*web, server.Url("/slow"), seen);
    // GetAsync itself never waits for the network (the server holds its answer 100 ms).
    EXPECT_LT(std::chrono::steady_clock::now() - called, 50ms);
    EXPECT_TRUE(fetch.IsPending());

    const long frames = RunRealFrames(driver, [&] { return !fetch.IsPending(); });
    // An ASSERT, because Result is read next and needs a finished fetch.
    ASSERT_TRUE(fetch.IsDone()) << "no answer after " << frames << " frames";
    const WebResponse r = fetch.Result();
    EXPECT_EQ(WebResultName(r.result), "Success") << r.error;
    EXPECT_EQ(r.body, "answer");
    // The test's own thread runs the frames, so equal ids show that the coroutine was resumed from
    // there and not on a network thread.
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    // Frames kept running while the answer was on its way.
    EXPECT_GT(seen.frame, 2);
}

TEST(WebRequestAsync, TimeoutAndRefusalArriveAsResults) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "", {}, 0, true}; });
    Runtime rt;
    HeadlessDriver driver(rt);
    auto web = std::make_shared<CurlWebRequest>();

    // Both requests are started before any frame runs, so they are under way together. This one
    // has to end by its own 0.3-second limit.
    auto silent = web->GetAsync(server.Url("/hang"), 0.3);
    auto refused =
        web->GetAsync("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/", 2.0);
    RunRealFrames(driver, [&] { return !silent.IsPending() && !refused.IsPending(); });
    ASSERT_TRUE(silent.IsDone());
    ASSERT_TRUE(refused.IsDone());
    const WebResponse timedOut = silent.Result();
    EXPECT_EQ(WebResultName(timedOut.result), "Timeout");
    EXPECT_LT(timedOut.elapsedSeconds, 2.0);
    EXPECT_EQ(WebResultName(refused.Result().result), "ConnectionError");
}

TEST(WebRequestAsync, ChainedRequestsRunInOrder) {
    Runtime rt;
    HeadlessDriver driver(rt);
    auto web = std::make_shared<ScriptedWebRequest>();
    web->SetAnswer("https://quiz.test/a", {WebResult::Success, 200, "A", "", 0});
    // An HTTP error still carries a status and a body, so it does not break the chain: "B" is
    // logged and 500 comes back from the coroutine.
    web->SetAnswer("https://quiz.test/b", {WebResult::HttpError, 500, "B", "HTTP status 500", 0});

    std::vector<std::string> log;
    auto both = FetchTwiceInOrder(*web, "https://quiz.test/a", "https://quiz.test/b", log);
    RunRealFrames(driver, [&] { return !both.IsPending(); });
    ASSERT_TRUE(both.IsDone());
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(both.Result().status, 500);
    const auto requests = web->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "https://quiz.test/a");
    EXPECT_EQ(requests[1].url, "https://quiz.test/b");
    EXPECT_DOUBLE_EQ(requests[1].timeoutSeconds, 2.0);
}

TEST(WebRequestAsync, AbandonedRequestNeverResumes) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "late", {}, 0.05}; });
    // Declared before the runtime and so destroyed after it: a coroutine resumed as late as
    // teardown would still write to a live object.
    Resumption seen;
    Runtime rt;
    HeadlessDriver driver(rt);
    auto web = std::make_shared<CurlWebRequest>();
    // Watches the request object's lifetime without prolonging it.
    const std::weak_ptr<CurlWebRequest> form = web;
    {
        auto fetch = FetchNoting(*web, server.Url("/"), seen);
        driver.Frame();
    } // dropped while the worker still waits for the server
    web.reset();
    EXPECT_FALSE(form.expired()); // the worker keeps the form alive on its own
    RunRealFrames(driver, [&] { return form.expired(); });
    EXPECT_TRUE(form.expired());
    // The condition never holds, so exactly 20 more frames run, giving a resumption still waiting
    // in the loop its chance to show up.
    RunRealFrames(
        driver, [] { return false; }, 20);
    EXPECT_FALSE(seen.resumed);
}

TEST(WebRequestAsync, MisuseRaisesAtTheCall) {
    auto shared = std::make_shared<ScriptedWebRequest>();
    EXPECT_THROW((void)shared->GetAsync("https://quiz.test/", 1.0), std::logic_error); // no runtime

    Runtime rt;
    // No shared_ptr owns this object, so a request under way could not keep it alive.
    ScriptedWebRequest onStack;
    EXPECT_THROW((void)onStack.GetAsync("https://quiz.test/", 1.0), std::logic_error);
    try {
        (void)shared->GetAsync("https://quiz.test/", 0.0);
        ADD_FAILURE() << "accepted a zero time limit";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("timeoutSeconds"), std::string::npos);
    }
    // Neither refused call on `shared` was recorded, so the arguments and the runtime are checked
    // before the request is noted.
    EXPECT_TRUE(shared->Requests().empty());
}

TEST(ScriptedWebRequest, UnknownUrlIsAConnectionError) {
    // Get returns its response directly and works here without a runtime and on a stack object.
    ScriptedWebRequest web;
    web.SetAnswer("https://quiz.test/known", {WebResult::Success, 200, "ok", "", 0});
    EXPECT_EQ(web.Get("https://quiz.test/known", 1.0).body, "ok");
    const WebResponse unknown = web.Get("https://quiz.test/other", 1.0);
    EXPECT_EQ(WebResultName(unknown.result), "ConnectionError");
    EXPECT_NE(unknown.error.find("https://quiz.test/other"), std::string::npos);
    web.RemoveAnswer("https://quiz.test/known");
    EXPECT_EQ(WebResultName(web.Get("https://quiz.test/known", 1.0).result), "ConnectionError");
    // Requests without an answer are recorded too: one known, one unknown, one after removal.
    EXPECT_EQ(web.Requests().size(), 3u);
}

} // namespace
} // namespace Engine::Testing
