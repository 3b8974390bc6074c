#pragma once

#include "engine/core/Awaitable.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class WebResult {
    Success,         // a 2xx status
    HttpError,       // the server answered with another status
    ConnectionError, // no usable answer: refused, reset, name lookup, oversized body, bad redirect
    Timeout,         // the time limit passed first
    InvalidUrl,      // not an http(s) URL with a host; nothing was sent
};

std::string_view WebResultName(WebResult result);

struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    long status = 0; // the HTTP status when the server answered, else 0
    std::string body;
    std::string error; // what went wrong, empty on success
    double elapsedSeconds = 0;

    bool Ok() const { return result == WebResult::Success; }
};

// Plain HTTP GET. Addresses come from settings; callers pass them in.
//
// Get blocks the calling thread for up to the time limit and must be safe to call from any
// thread. GetAsync runs Get on a worker thread and resumes the awaiting code on the main
// loop, in the routine phase of the first frame after the answer arrived, so the game never
// blocks a frame. Cancelling (dropping) the awaitable abandons the answer; the worker still
// finishes within the time limit. GetAsync needs this object to be owned by a std::shared_ptr
// (the device accessor keeps its forms that way), which keeps it alive for the worker.
class IWebRequest : public std::enable_shared_from_this<IWebRequest> {
public:
    virtual ~IWebRequest() = default;

    // std::invalid_argument ("timeoutSeconds") unless the limit is positive and finite.
    virtual WebResponse Get(const std::string& url, double timeoutSeconds) = 0;

    // Needs a current runtime to resume on. std::invalid_argument as Get; std::logic_error
    // when this object is not owned by a std::shared_ptr.
    Awaitable<WebResponse> GetAsync(std::string url, double timeoutSeconds);

    static void CheckTimeout(double timeoutSeconds);
};

} // namespace Engine
