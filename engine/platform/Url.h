#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The parts of an absolute "scheme://authority/..." URL that the device facilities check
// before handing a URL to another program or to the network.
struct UrlParts {
    std::string scheme; // lower-case
    std::string host;   // as written, without brackets for IPv6 literals
    std::string port;   // digits, empty when absent
};

// Splits `url`, or returns nullopt and sets `why` when it is not an absolute URL with an
// authority: the scheme must be letters, digits, '+', '-' or '.' starting with a letter
// (so a URL can never look like a command-line option); the host must not be empty; the
// port, if any, must be a number up to 65535; credentials ("user@host") are refused because
// they make a link look like it goes somewhere it does not; and no control character or
// whitespace may appear anywhere.
std::optional<UrlParts> SplitUrl(std::string_view url, std::string* why = nullptr);

} // namespace Engine
