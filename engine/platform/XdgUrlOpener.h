#pragma once

#include "engine/platform/UrlOpener.h"

#include <string>

namespace Engine {

// Desktop URL opener: runs `xdg-open <url>` (looked up on PATH), with the URL as one argument
// and no shell in between, so nothing in the URL is ever interpreted. It does not wait for
// the browser; a background thread reaps the child so no zombie is left behind. The child
// gets /dev/null as standard input and default signal dispositions.
class XdgUrlOpener final : public IUrlOpener {
public:
    // `program` is the launcher to run; other launchers are for tests and odd desktops.
    explicit XdgUrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}

    const std::string& Program() const { return _program; }

protected:
    bool Launch(const std::string& url) override;

private:
    std::string _program;
};

} // namespace Engine
