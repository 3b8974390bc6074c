/*
 * Feeds SDL events into the engine one at a time: keys and pointer presses, moves and releases go
 * to Input, quit requests to Application, and new window sizes to a callback. Mouse and touch
 * positions pass through ToScreen or TouchToScreen, which use the sizes last given to SetSizes.
 * Nothing here updates those sizes on a resize, so the owner must call SetSizes again itself.
 * Between events only the held left button and the finger acting as pointer are remembered.
 */
#include "engine/backend/SdlInput.h"

#include "engine/core/Application.h"
#include "engine/display/Input.h"

#include <SDL.h>

#include <optional>

namespace Engine {

namespace {

// Keypad digits and Enter map to the same Key as the main ones, so the game cannot tell them
// apart. An empty result makes Handle report the event as not handled.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_1:
    case SDLK_KP_1:
        return Key::Alpha1;
    case SDLK_2:
    case SDLK_KP_2:
        return Key::Alpha2;
    case SDLK_3:
    case SDLK_KP_3:
        return Key::Alpha3;
    case SDLK_4:
    case SDLK_KP_4:
        return Key::Alpha4;
    case SDLK_F12:
        return Key::F12;
    default:
        return std::nullopt;
    }
}

} // namespace

// Sizes of zero or less are replaced, which keeps the divisions in ToScreen from dividing by zero.
// A missing pixel size falls back to the window size, giving a scale of 1.
void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    _windowWidth = windowWidth > 0 ? windowWidth : 1;
    _windowHeight = windowHeight > 0 ? windowHeight : 1;
    _pixelWidth = pixelWidth > 0 ? pixelWidth : _windowWidth;
    _pixelHeight = pixelHeight > 0 ? pixelHeight : _windowHeight;
}

// With an 800x600 window drawn at 1600x1200 pixels both scales are 2, so the window point (100,
// 50) becomes (200, 1200 - 100) = (200, 1100).
glm::vec2 SdlInputTranslator::ToScreen(float windowX, float windowY) const {
    const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
    return {windowX * sx, static_cast<float>(_pixelHeight) - windowY * sy};
}

glm::vec2 SdlInputTranslator::TouchToScreen(float x, float y) const {
    return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

bool SdlInputTranslator::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Application::Quit();
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
            if (_onResize) _onResize(event.window.data1, event.window.data2);
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            Application::Quit();
            return true;
        }
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto key = KeyOf(event.key.keysym.sym);
        if (!key) return false;
        if (event.type == SDL_KEYDOWN) {
            // Held keys make SDL repeat the key-down event; only the first reaches Input, though
            // repeats still count as handled.
            if (event.key.repeat == 0) Input::ReportKeyDown(*key);
        } else {
            Input::ReportKeyUp(*key);
        }
        return true;
    }
    // SDL also reports touches as mouse events from SDL_TOUCH_MOUSEID; the finger events
    // below carry them already.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        _mouseDown = true;
        Input::ReportPointerDown(
            ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        return true;
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a press reported here, so Input gets no pointer-up for a
        // button that went down elsewhere.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
            return false;
        _mouseDown = false;
        Input::ReportPointerUp(
            ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        Input::ReportPointerMove(
            ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return true;
    case SDL_FINGERDOWN:
        if (_fingerDown) return false; // only the first finger points
        _fingerDown = true;
        _finger = event.tfinger.fingerId;
        Input::ReportPointerDown(TouchToScreen(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERMOTION:
        if (!_fingerDown || event.tfinger.fingerId != _finger) return false;
        Input::ReportPointerMove(TouchToScreen(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERUP:
        // When the pointer finger lifts, another finger still on the screen does not take over;
        // the next finger to touch down becomes the pointer.
        if (!_fingerDown || event.tfinger.fingerId != _finger) return false;
        _fingerDown = false;
        Input::ReportPointerUp(TouchToScreen(event.tfinger.x, event.tfinger.y));
        return true;
    default:
        return false;
    }
}

} // namespace Engine
