#pragma once

#include "engine/platform/UrlOpener.h"

#include <string>
#include <vector>

namespace Engine {

// Headless URL opener: records the accepted URLs instead of opening them.
class RecordingUrlOpener final : public IUrlOpener {
public:
    const std::vector<std::string>& Opened() const { return _opened; }
    void Clear() { _opened.clear(); }

protected:
    bool Launch(const std::string& url) override {
        _opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> _opened;
};

} // namespace Engine
