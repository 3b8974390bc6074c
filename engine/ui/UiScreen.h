#pragma once

#include <glm/vec2.hpp>

namespace Engine {

// The size of the screen the UI is laid out for, in pixels: the display module's Screen
// (headless runs set it directly; the default is a 540x960 portrait phone).
//
// UI screen coordinates have their origin at the lower-left corner and y growing upwards.
// Window systems report the upper-left corner as origin; WindowToScreenPoint converts.
class UiScreen {
public:
    static int Width();
    static int Height();
    // Throws std::invalid_argument("width"/"height") unless both are positive.
    static void SetSize(int width, int height);
    static void ResetSize(); // back to 540x960

    // A point in window pixels (origin top-left, y down) as a UI screen point (origin
    // bottom-left, y up).
    static glm::vec2 WindowToScreenPoint(glm::vec2 windowPoint);
    static glm::vec2 ScreenToWindowPoint(glm::vec2 screenPoint);
};

// The screen size every canvas uses, in pixels.
glm::vec2 UiScreenSize();

} // namespace Engine
