#pragma once

#include "engine/reactive/Disposable.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}
namespace Vellum::Gui {
class GuiControllerBase;
}

namespace QuizBrawl::Autoplay {

// Saves a picture of every screen once it has finished opening, for review: DIR/<n>-<Class>.png,
// n counting from 1 over the run. A screen has finished opening when it is in the GUI stack,
// shown (active, not hidden, not closing), its canvas group fully opaque, and it stayed so for
// SettleSeconds (the cover's fade and the screen's own pop-ins end within that). A screen that
// closes and opens again is pictured again.
class ScreenShots {
public:
    static constexpr double SettleSeconds = 1.0;
    // Writes the frame just drawn to a PNG file; false (with the reason) when it cannot.
    using Saver = std::function<bool(const std::string& path, std::string& error)>;

    ScreenShots(std::filesystem::path folder, Saver save);
    ScreenShots(const ScreenShots&) = delete;
    ScreenShots& operator=(const ScreenShots&) = delete;

    // Looks at the GUI stack in every frame's input step, and saves after the frame is drawn.
    void Attach(Engine::Runtime& runtime);
    // Which screens finished opening; `now` is the unscaled game time.
    void Look(double now);
    // Saves the screens Look found, from the frame just drawn.
    void AfterDraw();

    const std::vector<std::string>& Saved() const { return _saved; }
    const std::vector<std::string>& Failures() const { return _failures; }

private:
    struct Watched {
        const Vellum::Gui::GuiControllerBase* screen = nullptr;
        double openSince = -1; // when it was last seen fully open; -1 while it is not
        bool pictured = false;
    };

    std::filesystem::path _folder;
    Saver _save;
    std::vector<Watched> _watched;
    std::vector<std::string> _due; // class names to picture after this frame's drawing
    std::vector<std::string> _saved;
    std::vector<std::string> _failures;
    Engine::Runtime* _runtime = nullptr;
    Engine::Subscription _lookHook;
    Engine::Subscription _drawHook;
};

} // namespace QuizBrawl::Autoplay
