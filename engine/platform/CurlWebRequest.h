#pragma once

#include "engine/platform/WebRequest.h"

#include <cstddef>

namespace Engine {

// HTTP GET through libcurl. Only URLs that SplitUrl accepts with http or https are fetched,
// and every redirect target is checked the same way before it is followed (at most five
// are; a refused one is a ConnectionError); the whole request, redirects and connections
// included, must finish within the time limit; a body longer than the cap ends the transfer
// as a ConnectionError. Each Get uses its own curl handle, so calls from several threads
// are safe.
class CurlWebRequest final : public IWebRequest {
public:
    static constexpr std::size_t DefaultMaxBodyBytes = 1 << 20;
    static constexpr long MaxRedirects = 5;

    explicit CurlWebRequest(std::size_t maxBodyBytes = DefaultMaxBodyBytes);

    WebResponse Get(const std::string& url, double timeoutSeconds) override;

    std::size_t MaxBodyBytes() const { return _maxBodyBytes; }

private:
    std::size_t _maxBodyBytes;
};

} // namespace Engine
