#pragma once

namespace Vellum::HyperCasualTemplate {

// Whether the game runs for its developers (the executable's --dev): developer shortcuts in
// the content answer only then. Off as shipped.
class DeveloperMode {
public:
    static bool Enabled() { return Flag(); }
    static void SetEnabled(bool enabled) { Flag() = enabled; }

private:
    static bool& Flag() {
        static bool enabled = false;
        return enabled;
    }
};

} // namespace Vellum::HyperCasualTemplate
