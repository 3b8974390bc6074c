#pragma once

#include "engine/reactive/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One entry of the quality menu and the render settings it stands for.
struct QualityLevel {
    std::string name;
    int antiAliasing = 0; // multisample count: 0 (off), 2, 4 or 8
    int vSyncCount = 1;   // vertical blanks to wait per frame: 0 (off) to 4
    friend bool operator==(const QualityLevel&, const QualityLevel&) = default;
};

// Named quality levels in menu order (lowest first) and the one in use. Choosing a level
// applies its settings; anti-aliasing needs the back buffer recreated, so a caller that
// cannot afford that now defers it until ApplyDeferredChanges. The renderer reads the
// settings in force from AntiAliasing() and VSyncCount().
class QualitySettings {
public:
    // Low, Medium, High, Ultra; High is chosen.
    static std::vector<QualityLevel> DefaultLevels();
    static constexpr int kDefaultLevel = 2;

    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    // Non-empty, names unique and not empty, values valid. The chosen index is kept (the
    // last level if it no longer exists) and its settings applied at once.
    static void SetLevels(std::vector<QualityLevel> levels);
    // -1 when no level has that name.
    static int IndexOf(std::string_view name);

    static int GetQualityLevel();
    static const std::string& CurrentName();
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    // Settings in force.
    static int AntiAliasing();
    static int VSyncCount();
    // Set the value in force and in the chosen level.
    static void SetAntiAliasing(int samples);
    static void SetVSyncCount(int count);

    // Whether a level was chosen without its expensive changes, which are still to apply.
    static bool HasDeferredChanges();
    static void ApplyDeferredChanges();

    // Raised after anything above changes.
    static Signal<>& Changed();
    static void ResetToDefaults();
};

// The frame rate the main loop aims for. With vertical sync on, the display's refresh paces
// frames instead and the target is not used.
class FrameRate {
public:
    static constexpr int kPlatformDefault = -1;

    static int Target();
    // A positive number of frames per second, or kPlatformDefault.
    static void SetTarget(int framesPerSecond);
    // Raised with the new target after it changes.
    static Signal<int>& Changed();
};

} // namespace Engine
