/*
 * Decides whether a URL may be opened and hands accepted ones to the platform's Launch. Open and
 * IsAcceptable share one check, so asking beforehand gives the same answer as opening.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Debug.h"
#include "engine/platform/Url.h"

namespace Engine {

bool IUrlOpener::IsAcceptable(std::string_view url, std::string* why) {
    const auto parts = SplitUrl(url, why);
    if (!parts) return false;
    // SplitUrl has already lowered the scheme, so a plain comparison also accepts HTTPS.
    if (parts->scheme != "https") {
        if (why) *why = "only https URLs are opened, not '" + parts->scheme + ":'";
        return false;
    }
    return true;
}

bool IUrlOpener::Open(std::string_view url) {
    std::string why;
    if (!IsAcceptable(url, &why)) {
        // The URL may hold anything; keep the log line printable and short.
        std::string shown;
        // The cut counts bytes, and substr accepts a URL shorter than 200.
        for (char c : url.substr(0, 200)) {
            const auto byte = static_cast<unsigned char>(c);
            shown.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
        }
        Debug::LogWarning("Refused to open URL \"" + shown + "\": " + why);
        return false;
    }
    return Launch(std::string(url));
}

} // namespace Engine
