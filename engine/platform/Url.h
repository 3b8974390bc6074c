#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The parts of an absolute "scheme://host[:port]/..." URL that the device facilities check
// before handing a URL to another program or to the network.
struct UrlParts {
    std::string scheme; // lower-case
    std::string host;   // as written, without brackets for IPv6 literals
    std::string port;   // digits, empty when absent
};

// Splits `url`, or returns nullopt and sets `why` when it is doubtful. URLs come from
// settings, remote content and redirects, and programs disagree about odd forms, so only
// the plain form that every parser reads the same way passes:
// - valid UTF-8 without control characters, spaces of any kind, invisible or direction
//   marks, or backslashes (browsers read "https://evil.example\.good.example" as evil);
// - a scheme of letters, digits, '+', '-', '.' starting with a letter (so a URL can never
//   look like a command-line option), then "//" and a host;
// - the host a DNS name of ASCII letters, digits and hyphens (internationalised names in
//   their xn-- form), a dotted-quad IPv4 address or a bracketed IPv6 address, exactly as
//   libcurl reads it (no percent-encoding, no shortened or hex IPv4 forms, no zone);
// - no user info ("user@host" makes a link look like it goes somewhere it does not);
// - a port, if any, of 1 to 65535 without leading zeros.
// libcurl's URL parser must agree on every part.
std::optional<UrlParts> SplitUrl(std::string_view url, std::string* why = nullptr);

} // namespace Engine
