#pragma once

#include <glm/glm.hpp>

#include <functional>

union SDL_Event;

namespace Engine {

// Turns SDL events into engine input: the mouse's left button and the first finger on a
// touch screen become pointer events in screen pixels (origin bottom-left, y up), the keys
// the game knows become key state, Escape (and the Android back key) is the back key, the
// window's close button asks the application to quit, and a resize reaches `onResize`.
// Window coordinates are scaled to drawable pixels, which differ on high-density displays.
class SdlInputTranslator {
public:
    using ResizeFn = std::function<void(int windowWidth, int windowHeight)>;

    // Window size in SDL's window units and in drawable pixels.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    void SetResizeHandler(ResizeFn onResize) { _onResize = std::move(onResize); }

    // True when the event was one this translator handles.
    bool Handle(const SDL_Event& event);

    // Window coordinates (origin top-left) to screen pixels (origin bottom-left).
    glm::vec2 ToScreen(float windowX, float windowY) const;
    // Normalised touch coordinates (0..1 from the top-left) to screen pixels.
    glm::vec2 TouchToScreen(float x, float y) const;

    bool FingerDown() const { return _fingerDown; }

private:
    int _windowWidth = 1, _windowHeight = 1;
    int _pixelWidth = 1, _pixelHeight = 1;
    bool _mouseDown = false;
    bool _fingerDown = false;
    long long _finger = 0; // SDL_FingerID of the finger that acts as the pointer
    ResizeFn _onResize;
};

} // namespace Engine
