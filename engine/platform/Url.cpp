/*
 * Splits an absolute URL into scheme, host and port, and refuses it with a reason at the first
 * doubt. SplitUrl first checks the whole text byte by byte, then cuts out scheme, authority, host
 * and port by hand, testing each piece before moving on. Only then does libcurl parse the same
 * text, and its scheme, host and port must match the hand-cut ones. The order matters, since later
 * steps rely on earlier ones having ruled out empty text, control bytes and odd hosts. No state is
 * kept between calls.
 */
#include "engine/platform/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Engine {

namespace {

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Lets every failed check be a single return; a null `why` means the caller wants only the
// verdict.
std::optional<UrlParts> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// Code points that render as nothing or as a space, or reorder text, so a URL holding them
// does not read as what it is.
bool IsDeceptive(std::uint32_t cp) {
    return cp == 0x85 || cp == 0xA0 || cp == 0xAD || cp == 0x034F || cp == 0x061C || cp == 0x1680 ||
           cp == 0x180E || (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) ||
           (cp >= 0x205F && cp <= 0x206F) || cp == 0x3000 || cp == 0x3164 || cp == 0xFEFF ||
           (cp >= 0xFFF0 && cp <= 0xFFFB);
}

// Why `text` is not clean UTF-8 without controls, spaces or deceptive code points, or nullptr.
const char* CheckCharacters(std::string_view text) {
    // No increment here, because each branch advances by the length of the sequence it has
    // checked.
    for (std::size_t i = 0; i < text.size();) {
        // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass
        // for ASCII below.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead <= 0x20 || lead == 0x7f) return "control character or whitespace in URL";
            if (lead == '\\') return "backslash in URL";
            ++i;
            continue;
        }
        std::size_t length = 0;
        // `min` is the smallest code point that needs this many bytes. The bytes C0 AF decode to
        // 0x2F, below the two-byte minimum of 0x80, so that overlong slash is refused.
        std::uint32_t cp = 0, min = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, min = 0x10000;
        } else {
            return "invalid UTF-8 in URL";
        }
        // Must come before the inner loop, which reads up to text[i + length - 1].
        if (i + length > text.size()) return "invalid UTF-8 in URL";
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return "invalid UTF-8 in URL";
            // Each continuation byte adds six bits: E2 80 8B goes 0x2, 0x80, 0x200B, which
            // IsDeceptive then refuses.
            cp = (cp << 6) | (next & 0x3F);
        }
        // D800 to DFFF are UTF-16 surrogates, which are not valid in UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "invalid UTF-8 in URL";
        if (IsDeceptive(cp)) return "invisible or space character in URL";
        i += length;
    }
    return nullptr;
}

// Letters, digits and inner hyphens, 1-63 per label, 253 in all, and not all-numeric at the
// end (resolvers read "127.1" or "1.2.3.4.5" as numbers, not names).
bool IsDnsName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    bool lastNumeric = false;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // The empty-label test also refuses doubled dots and a trailing dot: "example.com." leaves
        // an empty last label.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        // Reset for every label, so after the loop it describes the last one only: "1.example"
        // passes, "127.1" does not.
        lastNumeric = true;
        for (char c : label) {
            if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '-') return false;
            lastNumeric = lastNumeric && IsAsciiDigit(c);
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return !lastNumeric;
}

bool IsIpv4(const std::string& host) {
    in_addr address{};
    // inet_pton takes only the four-part dotted decimal form, without leading zeros.
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool IsIpv6(const std::string& host) {
    in6_addr address{};
    return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// libcurl may write an IPv6 address in its shortest form, so those compare as addresses.
bool SameHost(const std::string& curlHost, const std::string& ours, bool bracketed) {
    if (!bracketed) return SameText(curlHost, ours);
    // libcurl returns an IPv6 host with its brackets, while `ours` was stored without them.
    if (curlHost.size() < 2 || curlHost.front() != '[' || curlHost.back() != ']') return false;
    in6_addr a{}, b{};
    return inet_pton(AF_INET6, curlHost.substr(1, curlHost.size() - 2).c_str(), &a) == 1 &&
           inet_pton(AF_INET6, ours.c_str(), &b) == 1 && std::memcmp(&a, &b, sizeof a) == 0;
}

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// One part as libcurl read it, without decoding; nullopt when the URL has no such part.
std::optional<std::string> CurlPart(CURLU* handle, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(handle, part, &raw, 0) != CURLUE_OK || !raw) return std::nullopt;
    // Takes ownership before the copy, so libcurl's buffer is freed even if building the string
    // throws.
    std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

} // namespace

std::optional<UrlParts> SplitUrl(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "empty URL");
    if (const char* bad = CheckCharacters(url)) return Refuse(why, bad);

    // The first colon ends the scheme. "example.com:80" therefore gives the scheme "example.com"
    // and is refused below for lacking "//".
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
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return Refuse(why, "credentials in URL");

    std::string_view hostText, portText;
    bool hasPort = false;
    bool bracketed = false;
    // Brackets are handled first because an IPv6 address contains colons, which would otherwise be
    // taken for the start of the port.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return Refuse(why, "unterminated IPv6 address");
        bracketed = true;
        hostText = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Refuse(why, "text after IPv6 address");
            hasPort = true;
            portText = after.substr(1);
        }
    } else {
        // Splits at the first colon; a second one lands in the port text and fails the digit
        // check, as in "host:1:2".
        const auto portColon = authority.find(':');
        hostText = authority.substr(0, portColon);
        if (portColon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(portColon + 1);
        }
    }
    parts.host = std::string(hostText);
    if (parts.host.empty()) return Refuse(why, "empty host");
    // Non-ASCII letters that passed CheckCharacters fail here, so they can appear only after the
    // authority.
    if (bracketed ? !IsIpv6(parts.host) : !(IsDnsName(parts.host) || IsIpv4(parts.host)))
        return Refuse(why, bracketed ? "invalid IPv6 address" : "host is not a DNS name or IP address");

    if (hasPort) {
        if (portText.empty()) return Refuse(why, "empty port");
        // At most five digits keeps the sum below at 99999 or less, so it cannot overflow.
        // Refusing a leading zero also rules out port 0.
        if (portText.size() > 5 || portText.front() == '0') return Refuse(why, "invalid port");
        long port = 0;
        for (char c : portText) {
            if (!IsAsciiDigit(c)) return Refuse(why, "invalid port");
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return Refuse(why, "invalid port");
        parts.port = std::string(portText);
    }

    // libcurl must read the same URL: same scheme, host and port, and no user info. Where
    // the two disagree, something in the URL is read two ways, and that is reason enough.
    std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
    if (!handle) return Refuse(why, "out of memory");
    // libcurl needs a null-terminated string, which a string_view does not promise.
    const std::string text(url);
    // The flag makes libcurl parse schemes it cannot transfer as well, so which schemes to accept
    // is left to the caller.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return Refuse(why, "malformed URL");
    if (CurlPart(handle.get(), CURLUPART_USER) || CurlPart(handle.get(), CURLUPART_PASSWORD) ||
        CurlPart(handle.get(), CURLUPART_OPTIONS))
        return Refuse(why, "credentials in URL");
    if (CurlPart(handle.get(), CURLUPART_ZONEID)) return Refuse(why, "invalid IPv6 address");
    const auto scheme = CurlPart(handle.get(), CURLUPART_SCHEME);
    const auto host = CurlPart(handle.get(), CURLUPART_HOST);
    const auto port = CurlPart(handle.get(), CURLUPART_PORT);
    // Without flags libcurl does not fill in a scheme's default port, so a URL with no port gives
    // nullopt here and matches the empty `parts.port`.
    if (!scheme || !SameText(*scheme, parts.scheme) || !host || !SameHost(*host, parts.host, bracketed) ||
        port.value_or("") != parts.port)
        return Refuse(why, "URL is read differently by libcurl");
    return parts;
}

} // namespace Engine
