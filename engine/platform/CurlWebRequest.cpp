/*
 * Performs one blocking HTTP GET and turns its outcome into a WebResponse. After the timeout
 * check, Get validates the URL, makes sure libcurl is initialised, sets up a handle of its own and
 * runs the transfer, during which WriteBody collects the body up to the cap. The curl code and
 * HTTP status are then mapped to a WebResult. Each return goes through the finish lambda, which
 * stamps the elapsed time and decides whether the body is kept.
 */
#include "engine/platform/CurlWebRequest.h"

#include "engine/platform/Url.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace Engine {

namespace {

// curl_global_init is not safe to race with itself or with handle creation.
bool CurlReady() {
    // The first outcome stands for the life of the process: a failed initialisation is not
    // retried. call_once also makes the write to ready visible to every thread that gets past it.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// Reaches WriteBody through curl's user pointer, so it must outlive the transfer. The flag lets
// Get tell a body over the cap from other write errors.
struct BodySink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    // The body never exceeds the limit, so the subtraction cannot wrap, whereas adding bytes to
    // the size could. With a limit of 100 and 90 held, a chunk of 10 is taken and one of 11
    // refused.
    if (bytes > sink.limit - sink.body->size()) {
        sink.overflowed = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    sink.body->append(data, bytes);
    return bytes;
}

struct HandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

} // namespace

CurlWebRequest::CurlWebRequest(std::size_t maxBodyBytes) : _maxBodyBytes(maxBodyBytes) {}

WebResponse CurlWebRequest::Get(const std::string& url, double timeoutSeconds) {
    CheckTimeout(timeoutSeconds);
    const auto started = std::chrono::steady_clock::now();
    WebResponse response;
    // Moves response out, so it can be called only once, as the last act before returning.
    auto finish = [&](WebResult result, std::string error) {
        response.result = result;
        response.error = std::move(error);
        response.elapsedSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // An HTTP error keeps its body, since a server may explain itself there; for other
        // failures a partial body is dropped.
        if (result != WebResult::Success && result != WebResult::HttpError) response.body.clear();
        return std::move(response);
    };

    std::string why;
    const auto parts = SplitUrl(url, &why);
    if (!parts) return finish(WebResult::InvalidUrl, why);
    // Tested before curl sees the URL, so that a foreign scheme reports InvalidUrl; curl's own
    // refusal would end up as ConnectionError below.
    if (parts->scheme != "http" && parts->scheme != "https")
        return finish(WebResult::InvalidUrl,
                      "only http and https URLs are fetched, not '" + parts->scheme + ":'");
    if (!CurlReady()) return finish(WebResult::ConnectionError, "libcurl could not be initialised");

    std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
    if (!handle) return finish(WebResult::ConnectionError, "libcurl could not create a handle");
    CURL* curl = handle.get();

    // At least one millisecond: curl takes 0 as "no limit".
    const long timeoutMs = std::max(1L, std::lround(std::min(timeoutSeconds, 86400.0) * 1000.0));
    // Points into response, which must therefore stay in place until the transfer is over.
    BodySink sink{&response.body, _maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    // The chain stops at the first refused option, so no request goes out with, say, its protocol
    // limit or timeout missing.
    bool setupOk = curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
                   // Signals would be needed for timed-out name lookups and are not thread-safe.
                   curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK;
    if (!setupOk) return finish(WebResult::ConnectionError, "libcurl refused the request options");

    const CURLcode code = curl_easy_perform(curl);
    // Read on failure too; it is 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // The buffer starts zeroed, so an empty one means curl wrote no specific message and the
    // generic text for the code is used.
    const std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));

    // Must come before the switch, where the resulting CURLE_WRITE_ERROR would fall to the default
    // case and lose the reason.
    if (sink.overflowed)
        return finish(WebResult::ConnectionError,
                      "response body larger than " + std::to_string(_maxBodyBytes) + " bytes");
    switch (code) {
    case CURLE_OK:
        // Redirects have been followed by now, so a 3xx that gets here, such as 304, counts as an
        // HttpError.
        if (response.status >= 200 && response.status < 300) return finish(WebResult::Success, "");
        return finish(WebResult::HttpError, "HTTP status " + std::to_string(response.status));
    case CURLE_TOO_MANY_REDIRECTS:
        return finish(WebResult::HttpError, detail);
    case CURLE_OPERATION_TIMEDOUT:
        return finish(WebResult::Timeout, detail);
    case CURLE_URL_MALFORMAT:
        return finish(WebResult::InvalidUrl, detail);
    default:
        // Includes CURLE_UNSUPPORTED_PROTOCOL, which after the check above means a redirect
        // tried to leave http(s).
        return finish(WebResult::ConnectionError, detail);
    }
}

} // namespace Engine
