/*
 * Holds one process-wide record of resolution, dpi and safe area, and notifies listeners when it
 * changes. Each setter validates its input, returns early when nothing would change, then stores
 * the value and raises the signal, so listeners already read the new state. A rejected argument
 * leaves the record untouched.
 */
#include "engine/display/Screen.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    ScreenRect safeArea{0, 0, static_cast<float>(Screen::kDefaultWidth),
                        static_cast<float>(Screen::kDefaultHeight)};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

ScreenRect Full(const ScreenState& s) {
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

} // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0) throw std::invalid_argument("width");
    if (height <= 0) throw std::invalid_argument("height");
    ScreenState& s = State();
    // The safe area is part of the test: passing the current size while an inset area is set still
    // restores the full rectangle and signals.
    if (s.width == width && s.height == height && s.safeArea == Full(s)) return;
    s.width = width;
    s.height = height;
    s.safeArea = Full(s);
    Changed().Execute();
}

float Screen::Dpi() {
    return State().dpi;
}

void Screen::SetDpi(float dpi) {
    // The negated comparison also rejects NaN, for which dpi > 0 is false.
    if (!(dpi > 0) || std::isinf(dpi)) throw std::invalid_argument("dpi");
    if (State().dpi == dpi) return;
    State().dpi = dpi;
    Changed().Execute();
}

float Screen::Density() {
    return State().dpi / kReferenceDpi;
}

ScreenRect Screen::SafeArea() {
    return State().safeArea;
}

void Screen::SetSafeArea(const ScreenRect& area) {
    const ScreenState& s = State();
    const bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                        std::isfinite(area.height);
    // Touching the edge is allowed: on a 540x960 screen, y = 40 with height 920 reaches 960 and
    // passes, while y = 41 throws. A zero-size area passes too.
    if (!finite || area.x < 0 || area.y < 0 || area.width < 0 || area.height < 0 ||
        area.x + area.width > static_cast<float>(s.width) ||
        area.y + area.height > static_cast<float>(s.height))
        throw std::invalid_argument("area");
    if (s.safeArea == area) return;
    State().safeArea = area;
    Changed().Execute();
}

ScreenOrientation Screen::Orientation() {
    return State().width > State().height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

// Kept outside ScreenState, so ResetToDefaults does not disconnect listeners.
Signal<>& Screen::Changed() {
    static Signal<> signal;
    return signal;
}

void Screen::ResetToDefaults() {
    ScreenState& s = State();
    const ScreenState defaults;
    if (s.width == defaults.width && s.height == defaults.height && s.dpi == defaults.dpi &&
        s.safeArea == defaults.safeArea)
        return;
    s = defaults;
    Changed().Execute();
}

} // namespace Engine
