#include "engine/platform/WebRequest.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <thread>

namespace Engine {

std::string_view WebResultName(WebResult result) {
    switch (result) {
    case WebResult::Success:
        return "Success";
    case WebResult::HttpError:
        return "HttpError";
    case WebResult::ConnectionError:
        return "ConnectionError";
    case WebResult::Timeout:
        return "Timeout";
    case WebResult::InvalidUrl:
        return "InvalidUrl";
    }
    return "Unknown";
}

void IWebRequest::CheckTimeout(double timeoutSeconds) {
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0)
        throw std::invalid_argument("timeoutSeconds: must be positive and finite");
}

namespace {

// Written by the worker, then published through `ready`; the main loop reads it only after
// seeing `ready`. Shared so an abandoned request's worker never writes into freed memory.
struct PendingAnswer {
    std::atomic<bool> ready{false};
    WebResponse response;
    std::exception_ptr error;
};

Awaitable<WebResponse> AwaitAnswer(std::shared_ptr<PendingAnswer> answer) {
    // Awaited as a named value: g++ 12 destroys a temporary co_await operand twice, which
    // frees the condition's captures twice.
    Wait::Until arrived{[answer] { return answer->ready.load(std::memory_order_acquire); }};
    co_await arrived;
    if (answer->error) std::rethrow_exception(answer->error);
    co_return std::move(answer->response);
}

} // namespace

Awaitable<WebResponse> IWebRequest::GetAsync(std::string url, double timeoutSeconds) {
    CheckTimeout(timeoutSeconds);
    if (!HasFrameScheduler()) throw std::logic_error("GetAsync needs a running engine runtime to resume on");
    std::shared_ptr<IWebRequest> self = weak_from_this().lock();
    if (!self)
        throw std::logic_error("GetAsync needs the web request object to be owned by a std::shared_ptr");
    auto answer = std::make_shared<PendingAnswer>();
    std::thread([self, answer, url = std::move(url), timeoutSeconds] {
        try {
            answer->response = self->Get(url, timeoutSeconds);
        } catch (...) {
            answer->error = std::current_exception();
        }
        answer->ready.store(true, std::memory_order_release);
    }).detach();
    return AwaitAnswer(std::move(answer));
}

} // namespace Engine
