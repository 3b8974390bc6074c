#pragma once

#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace Engine {

// An SDL window with an OpenGL 3.3 core context made current on this thread. Portrait
// 540 x 960 by default and resizable. Construction raises std::runtime_error with SDL's
// reason when there is no display or no such context can be made.
class DesktopWindow {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        std::string title;
        bool visible = true;
        std::string iconPath; // a PNG file; none when empty or unreadable
    };

    explicit DesktopWindow(const Settings& settings);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Reads the sizes again (after a resize).
    void RefreshSize();
    // In SDL's window units, and in drawable pixels (larger on high-density screens).
    int Width() const { return _width; }
    int Height() const { return _height; }
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    // The display's diagonal dpi, or 160 when SDL cannot tell.
    float Dpi() const;

    // The display's refresh rate in Hz, or 0 when SDL cannot tell.
    int RefreshRate() const;

    // 0: off; 1 or more: wait for a vertical blank (SDL offers only one).
    void SetSwapInterval(int vSyncCount);
    void Swap();

    SDL_Window* Handle() const { return _window; }
    // The GL renderer string, for logs.
    std::string GlDescription() const;

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    int _width = 0, _height = 0, _pixelWidth = 0, _pixelHeight = 0;
};

} // namespace Engine
