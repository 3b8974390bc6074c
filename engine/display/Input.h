#pragma once

#include "engine/reactive/Signal.h"

#include <glm/glm.hpp>

namespace Engine {

// Receives the pointer (the mouse, or the first finger on a touch screen) in screen pixels,
// origin at the bottom-left corner, y up. The UI event system implements it.
class IPointerSink {
public:
    virtual ~IPointerSink() = default;
    virtual void PointerDown(glm::vec2 position) = 0;
    virtual void PointerMove(glm::vec2 position) = 0;
    virtual void PointerUp(glm::vec2 position) = 0;
};

// The keys the game reads.
// F12 opens the developer panel in developer runs.
enum class Key { Escape, Return, Space, Alpha1, Alpha2, Alpha3, Alpha4, F12 };
inline constexpr int kKeyCount = 8;

// Player input as game code reads it. The platform layer (the desktop backend, or a test)
// reports what happened through the Report* calls; game code polls keys once per frame or
// listens to BackPressed. A key pressed during a frame is "down" for that frame only; one
// reported between frames is down in the next frame.
class Input {
public:
    // Not owned; nullptr for none. The sink must outlive its registration.
    static void SetPointerSink(IPointerSink* sink);
    static IPointerSink* PointerSink();

    // Raised when the back key (Escape) goes down.
    static Signal<>& BackPressed();

    static bool GetKeyDown(Key key); // went down this frame
    static bool GetKey(Key key);     // held
    static bool GetKeyUp(Key key);   // went up this frame

    // Last pointer position and whether it is pressed.
    static glm::vec2 PointerPosition();
    static bool IsPointerPressed();

    // ---- for the platform layer ----
    static void ReportKeyDown(Key key);
    static void ReportKeyUp(Key key);
    static void ReportPointerDown(glm::vec2 position);
    static void ReportPointerMove(glm::vec2 position);
    static void ReportPointerUp(glm::vec2 position);

    // Nothing held and no sink; BackPressed keeps its subscribers.
    static void Reset();
};

} // namespace Engine
