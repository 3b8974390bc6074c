/*
 * Owns an SDL window and its GL context, and answers questions about the display the window is on.
 * The constructor starts SDL's video and event subsystems, then makes the window, then the
 * context; the destructor undoes these in reverse. Sizes are cached and change only through
 * RefreshSize, while dpi and refresh rate are asked of SDL on each call.
 */
#include "engine/backend/DesktopWindow.h"

#include "engine/core/Debug.h"
#include "engine/display/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <stdexcept>

namespace Engine {

DesktopWindow::DesktopWindow(const Settings& settings) {
    if (settings.width <= 0) throw std::invalid_argument("settings.width");
    if (settings.height <= 0) throw std::invalid_argument("settings.height");
    // Touches arrive as finger events; do not turn mouse clicks into fake touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL by default asks X11 window managers to bypass compositing for its windows; this leaves
    // compositing on. The hint has to be set before the window is created.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Anti-aliasing is done in an off-screen buffer the renderer can remake at run time.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // High-dpi drawing lets the drawable be larger than the window: 540 x 960 units at a scale of
    // 2 are 1080 x 1920 pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!_window) {
        // Copied before the cleanup, whose SDL calls could replace the message. The cleanup is
        // done by hand because a constructor that throws never reaches its destructor.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + error);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot make an OpenGL 3.3 core context: " + error);
    }
    SDL_GL_MakeCurrent(_window, _context);
    if (!settings.iconPath.empty()) {
        // A bad icon only costs a warning. The surface can be freed at once, as SDL keeps its own
        // copy.
        if (SDL_Surface* icon = IMG_Load(settings.iconPath.c_str())) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        } else {
            Debug::LogWarning("Window icon " + settings.iconPath + " cannot be read: " + IMG_GetError());
        }
    }
    RefreshSize();
}

DesktopWindow::~DesktopWindow() {
    // The context goes before the window it was made for, and both before the video subsystem.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopWindow::RefreshSize() {
    SDL_GetWindowSize(_window, &_width, &_height);
    SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
    // Falls back to one pixel per window unit when SDL reports no usable drawable size.
    if (_pixelWidth <= 0 || _pixelHeight <= 0) {
        _pixelWidth = _width;
        _pixelHeight = _height;
    }
}

float DesktopWindow::Dpi() const {
    float diagonal = 0;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0)
        return diagonal;
    return Screen::kDefaultDpi;
}

int DesktopWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 0;
}

void DesktopWindow::SetSwapInterval(int vSyncCount) {
    // SDL is given 0 or 1 only, so a count of 2 also waits for one blank. Failing to switch the
    // wait off is not reported.
    if (SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0) != 0 && vSyncCount > 0)
        Debug::LogWarning(std::string("Vertical sync unavailable: ") + SDL_GetError());
}

void DesktopWindow::Swap() {
    SDL_GL_SwapWindow(_window);
}

std::string DesktopWindow::GlDescription() const {
    // glGetString returns null on an error, such as no current context; a question mark then
    // stands in, since building a string from null is undefined.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

} // namespace Engine
