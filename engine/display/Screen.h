#pragma once

#include "engine/reactive/Signal.h"

namespace Engine {

// A rectangle in screen pixels, origin at the bottom-left corner.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

enum class ScreenOrientation { Portrait, Landscape };

// The surface the game draws to. The platform layer sets it from the window or device;
// headless runs set it themselves. Pixel coordinates have their origin at the bottom-left
// corner with y going up, like viewport coordinates.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 160.0f;
    static constexpr float kReferenceDpi = 160.0f; // density 1

    static int Width();
    static int Height();
    // Both must be positive. The safe area becomes the whole screen again.
    static void SetResolution(int width, int height);

    static float Dpi();
    // Must be positive and finite.
    static void SetDpi(float dpi);
    // Dpi relative to the 160 dpi reference.
    static float Density();

    // The screen area not covered by notches, rounded corners or system bars.
    static ScreenRect SafeArea();
    // Must lie within the screen.
    static void SetSafeArea(const ScreenRect& area);

    // Landscape when wider than tall; a square screen counts as portrait.
    static ScreenOrientation Orientation();

    // Raised after the resolution, dpi or safe area changes to a different value.
    static Signal<>& Changed();

    // Back to 540x960 at 160 dpi with a full-screen safe area.
    static void ResetToDefaults();
};

} // namespace Engine
