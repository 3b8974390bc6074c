/*
 * Splits a URL in one pass from left to right and refuses it at the first rule it breaks. SplitUrl
 * checks the characters of the whole text, then the scheme, the authority, the host and the port.
 * Refusals go through Refuse, which fills in the optional reason and returns an empty result.
 */
#include "engine/platform/Url.h"

#include <cctype>

namespace Engine {

namespace {

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<UrlParts> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

} // namespace

std::optional<UrlParts> SplitUrl(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "empty URL");
    for (char c : url) {
        // Converted to unsigned because char may be signed: a byte of 0x80 or above would then be
        // negative and be refused as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return Refuse(why, "control character or whitespace in URL");
    }

    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(why, "no scheme");
    if (!IsAsciiAlpha(url[0])) return Refuse(why, "scheme does not start with a letter");
    UrlParts parts;
    for (char c : url.substr(0, colon)) {
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return Refuse(why, "invalid character in scheme");
        parts.scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }

    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Refuse(why, "no authority");
    rest.remove_prefix(2);
    // The authority ends at the first slash, question mark or hash, or at the end of the text when
    // there is none. An @ later in the path or query is therefore accepted.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return Refuse(why, "credentials in URL");

    std::string_view portText;
    // An IPv6 address contains colons itself, so the port is looked for only after the closing
    // bracket: [::1]:8080 gives host ::1 and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return Refuse(why, "unterminated IPv6 address");
        parts.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Refuse(why, "text after IPv6 address");
            portText = after.substr(1);
        }
    } else {
        const auto portColon = authority.find(':');
        parts.host = std::string(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
    }
    if (parts.host.empty()) return Refuse(why, "empty host");

    // The length limit comes before the sum, so port reaches 99999 at most and cannot overflow. It
    // also refuses 000080, although its value is in range.
    if (portText.size() > 5) return Refuse(why, "invalid port");
    long port = 0;
    for (char c : portText) {
        if (!IsAsciiDigit(c)) return Refuse(why, "invalid port");
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return Refuse(why, "invalid port");
    // Kept as written, so leading zeros stay, and a colon with nothing after it gives the same
    // empty port as no colon.
    parts.port = std::string(portText);
    return parts;
}

} // namespace Engine
