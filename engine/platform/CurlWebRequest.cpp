#include "engine/platform/CurlWebRequest.h"

#include "engine/platform/Url.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string_view>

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

namespace {

// Why `url` may not be fetched, or empty: the common URL rule, and http(s) only.
std::string RefusalOf(const std::string& url) {
    std::string why;
    const auto parts = SplitUrl(url, &why);
    if (!parts) return why;
    if (parts->scheme != "http" && parts->scheme != "https")
        return "only http and https URLs are fetched, not '" + parts->scheme + ":'";
    return {};
}

// Whether a Location value names its own scheme ("https://..."), or only its authority
// ("//host/..."): either way it can lead to another host, so it is checked as written.
// libcurl's own resolved redirect URL is normalised (it turns "0x7f.1" into "127.0.0.1"),
// which would hide exactly the forms the check exists for.
enum class Reference { Absolute, NetworkPath, Relative };
Reference KindOf(std::string_view location) {
    if (location.substr(0, 2) == "//") return Reference::NetworkPath;
    const auto end = location.find_first_of(":/?#");
    if (end == std::string_view::npos || end == 0 || location[end] != ':') return Reference::Relative;
    for (char c : location.substr(0, end))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return Reference::Relative;
    return Reference::Absolute;
}

// The redirect target to check and follow, from the raw header and curl's resolution of it.
std::string RedirectTarget(CURL* curl, const std::string& current, const char* resolved) {
    curl_header* header = nullptr;
    if (curl_easy_header(curl, "Location", 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header ||
        !header->value)
        return resolved;
    const std::string raw = header->value;
    switch (KindOf(raw)) {
    case Reference::Absolute:
        return raw;
    case Reference::NetworkPath:
        return current.substr(0, current.find(':') + 1) + raw;
    case Reference::Relative:
        break;
    }
    // Same host as the URL that was checked already.
    return resolved;
}

} // namespace

WebResponse CurlWebRequest::Get(const std::string& url, double timeoutSeconds) {
    CheckTimeout(timeoutSeconds);
    const auto started = std::chrono::steady_clock::now();
    WebResponse response;
    auto finish = [&](WebResult result, std::string error) {
        response.result = result;
        response.error = std::move(error);
        response.elapsedSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (result != WebResult::Success && result != WebResult::HttpError) response.body.clear();
        return std::move(response);
    };

    if (std::string why = RefusalOf(url); !why.empty()) return finish(WebResult::InvalidUrl, why);
    if (!CurlReady()) return finish(WebResult::ConnectionError, "libcurl could not be initialised");

    std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
    if (!handle) return finish(WebResult::ConnectionError, "libcurl could not create a handle");
    CURL* curl = handle.get();

    // At least one millisecond: curl takes 0 as "no limit".
    const double limitMs = std::min(timeoutSeconds, 86400.0) * 1000.0;
    BodySink sink{&response.body, _maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    // Redirects are followed here, not by curl, so each target passes the same check as the
    // first URL (curl would follow one to "http://user:password@host" or to any host form).
    bool setupOk = curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
                   // Signals would be needed for timed-out name lookups and are not thread-safe.
                   curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
                   curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK;
    if (!setupOk) return finish(WebResult::ConnectionError, "libcurl refused the request options");

    std::string current = url;
    for (long redirects = 0;; ++redirects) {
        // One limit for the whole request, redirects included.
        const double spentMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        const long timeoutMs = std::max(1L, std::lround(limitMs - spentMs));
        if (spentMs >= limitMs) return finish(WebResult::Timeout, "the time limit passed during redirects");
        response.body.clear();
        errorText[0] = '\0';
        if (curl_easy_setopt(curl, CURLOPT_URL, current.c_str()) != CURLE_OK ||
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs) != CURLE_OK)
            return finish(WebResult::ConnectionError, "libcurl refused the request options");

        const CURLcode code = curl_easy_perform(curl);
        response.status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        const std::string detail =
            errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));

        if (sink.overflowed)
            return finish(WebResult::ConnectionError,
                          "response body larger than " + std::to_string(_maxBodyBytes) + " bytes");
        switch (code) {
        case CURLE_OK:
            break;
        case CURLE_OPERATION_TIMEDOUT:
            return finish(WebResult::Timeout, detail);
        case CURLE_URL_MALFORMAT:
            return finish(WebResult::InvalidUrl, detail);
        default:
            return finish(WebResult::ConnectionError, detail);
        }

        char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        const bool redirect = response.status >= 300 && response.status < 400 && location;
        if (!redirect) {
            if (response.status >= 200 && response.status < 300) return finish(WebResult::Success, "");
            return finish(WebResult::HttpError, "HTTP status " + std::to_string(response.status));
        }
        if (redirects == MaxRedirects)
            return finish(WebResult::HttpError, "more than " + std::to_string(MaxRedirects) + " redirects");
        std::string next = RedirectTarget(curl, current, location);
        if (std::string why = RefusalOf(next); !why.empty())
            return finish(WebResult::ConnectionError, "refused redirect: " + why);
        current = std::move(next);
    }
}

} // namespace Engine
