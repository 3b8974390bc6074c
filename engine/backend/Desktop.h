#pragma once

#include <optional>
#include <string>

namespace Engine {

class Runtime;

struct DesktopOptions {
    int width = 540;
    int height = 960;
    std::string title;             // the window's title
    std::string iconPath;          // the window's icon, a PNG file (none when empty)
    std::optional<double> seconds; // stop after this many real seconds
    std::optional<long> frames;    // stop after this many frames
    // Save the last frame as a PNG here when the run ends.
    std::optional<std::string> screenshotPath;
};

// Runs `runtime` in a window until the player closes it, the game quits or a limit is
// reached: opens the window and its GL context, installs the desktop renderer
// (Renderer::Current) with its UI renderer (UiRenderer::Current) drawing the UI model's
// canvases (UiModelRenderer) as its first layer, input (the pointer goes to the UI event
// system through an EventSystemPointerSink unless a pointer sink is set already), sound (falling back to
// recording when there is no device), haptics and URL opener, runs the frames, saves the screenshot of the
// last one, then closes everything and puts the headless forms back. The scenes stay loaded: the caller owns
// the runtime. Returns 0, or 1 with a message on stderr when no window or GL context can be made or the
// screenshot cannot be saved.
int RunDesktop(Runtime& runtime, const DesktopOptions& options);

// Whether a display can be opened here (SDL finds a video driver other than its dummy one,
// with at least one display).
bool DesktopAvailable();

} // namespace Engine
