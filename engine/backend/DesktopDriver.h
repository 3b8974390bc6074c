#pragma once

#include "engine/backend/FramePacer.h"
#include "engine/backend/SdlInput.h"
#include "engine/reactive/Disposable.h"

#include <chrono>
#include <functional>
#include <optional>

namespace Engine {

class DesktopWindow;
class Renderer;
class Runtime;

// Drives a runtime in real time in a window: each frame is Runtime::Step with the real time
// since the last frame, then the swap. SDL events are read in the runtime's input hook, so
// input reaches the frame in its place in the order. Frames are paced by vertical sync
// (QualitySettings::VSyncCount) or, with it off, by sleeping to FrameRate::Target() when
// that is positive. Where vertical sync is requested but the swap does not wait (FramePacer
// notices), the loop sleeps to FrameRate::Target() instead (without one, to the display's
// refresh rate, else 60 frames per second) rather than spin. The loop ends when the application quits (the window's close button
// does that) or a limit is reached.
class DesktopDriver {
public:
    struct Limits {
        std::optional<double> seconds; // real seconds from the start of Run
        std::optional<long> frames;
    };
    // Called after each frame's step and before its swap; `last` is true for the final frame.
    using PresentFn = std::function<void(bool last)>;

    DesktopDriver(Runtime& runtime, DesktopWindow& window, Renderer* renderer = nullptr);
    ~DesktopDriver();
    DesktopDriver(const DesktopDriver&) = delete;
    DesktopDriver& operator=(const DesktopDriver&) = delete;

    // Frames run.
    long Run(const Limits& limits, const PresentFn& beforePresent = {});

    SdlInputTranslator& Translator() { return _translator; }

private:
    void PollEvents();
    void OnResize();
    void ApplyVSync();
    void ConfigurePacer();

    Runtime& _runtime;
    DesktopWindow& _window;
    Renderer* _renderer;
    SdlInputTranslator _translator;
    Subscription _inputHook;
    Subscription _qualityWatch;
    Subscription _frameRateWatch;
    FramePacer _pacer;
    std::chrono::steady_clock::time_point _start;
};

} // namespace Engine
