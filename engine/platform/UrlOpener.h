#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Opens a web page in the device's browser. Only https URLs with a host are handed on (the
// scheme is compared case-insensitively; see SplitUrl for what else is refused): links come
// from settings and remote content, and anything else could open local files or run script.
// A refused URL is logged as a warning and Open returns false.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;

    // True when the URL was accepted and handed to the device (which may still fail later).
    bool Open(std::string_view url);

    // Whether Open would accept `url`; `why` receives the reason when not.
    static bool IsAcceptable(std::string_view url, std::string* why = nullptr);

protected:
    // Called with an accepted URL only.
    virtual bool Launch(const std::string& url) = 0;
};

} // namespace Engine
