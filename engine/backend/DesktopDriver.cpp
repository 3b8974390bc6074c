/*
 * Runs the frame loop that ties the window, the runtime and the frame pacing together. The
 * constructor registers callbacks for input, quality and frame rate changes; Run then steps the
 * runtime, lets the caller look at the frame, swaps, and sleeps if the pacer asks for it. Events
 * are polled inside the step, so a resize handled there reaches Screen and the renderer before
 * that frame's swap.
 */
#include "engine/backend/DesktopDriver.h"

#include "engine/backend/DesktopWindow.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Runtime.h"
#include "engine/display/QualitySettings.h"
#include "engine/display/Screen.h"

#include <SDL.h>

#include <thread>

namespace Engine {

DesktopDriver::DesktopDriver(Runtime& runtime, DesktopWindow& window, Renderer* renderer)
    : _runtime(runtime), _window(window), _renderer(renderer), _start(std::chrono::steady_clock::now()) {
    _translator.SetResizeHandler([this](int, int) { OnResize(); });
    // Sets the sizes before the first frame, without waiting for a resize event.
    OnResize();
    _inputHook = _runtime.AddFrameHook(FrameHook::Input, [this] { PollEvents(); });
    _qualityWatch = QualitySettings::Changed().Subscribe([this] { ApplyVSync(); });
    _frameRateWatch = FrameRate::Changed().Subscribe([this](int) { ConfigurePacer(); });
    ApplyVSync();
}

DesktopDriver::~DesktopDriver() = default;

void DesktopDriver::ApplyVSync() {
    _window.SetSwapInterval(QualitySettings::VSyncCount());
    ConfigurePacer();
}

// With vertical sync off, a target of 30 passes 30 and a target of -1 passes 0. With it on and no
// target, a 144 Hz display gives 144 and an unknown rate (0) gives 60.
void DesktopDriver::ConfigurePacer() {
    const int target = FrameRate::Target();
    if (QualitySettings::VSyncCount() == 0) {
        _pacer.Configure(false, target > 0 ? target : 0);
        return;
    }
    // Used only when the swap turns out not to wait: the target, else what a working vertical
    // sync would give.
    const int refresh = _window.RefreshRate();
    _pacer.Configure(true, target > 0 ? target : refresh > 0 ? refresh : 60);
}

void DesktopDriver::OnResize() {
    // Goes first, since the lines below read the sizes that it caches in the window.
    _window.RefreshSize();
    _translator.SetSizes(_window.Width(), _window.Height(), _window.PixelWidth(), _window.PixelHeight());
    Screen::SetResolution(_window.PixelWidth(), _window.PixelHeight());
    Screen::SetSafeArea(
        {0, 0, static_cast<float>(_window.PixelWidth()), static_cast<float>(_window.PixelHeight())});
    if (_renderer) _renderer->SetScreenSize(_window.PixelWidth(), _window.PixelHeight());
}

void DesktopDriver::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        _translator.Handle(event);
}

// Limits are tested only after a step, so 0 frames or 0 seconds still runs one frame; a quit
// requested beforehand runs none and returns 0.
long DesktopDriver::Run(const Limits& limits, const PresentFn& beforePresent) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point runStart = Clock::now();
    Clock::time_point previous = runStart;
    long frames = 0;
    bool first = true;
    while (!_runtime.QuitRequested()) {
        const Clock::time_point frameStart = Clock::now();
        // The first frame has no predecessor; give it a typical length rather than zero.
        const double delta =
            first ? 1.0 / 60.0 : std::chrono::duration<double>(frameStart - previous).count();
        first = false;
        // Deltas run from frame start to frame start, so the next one includes this frame's swap
        // and sleep.
        previous = frameStart;
        _runtime.Step(delta, std::chrono::duration<double>(frameStart - _start).count());
        ++frames;
        const double elapsed = std::chrono::duration<double>(Clock::now() - runStart).count();
        // Quit is asked again because the step may have requested it; beforePresent then still
        // learns that this frame is the last.
        const bool last = _runtime.QuitRequested() || (limits.frames && frames >= *limits.frames) ||
                          (limits.seconds && elapsed >= *limits.seconds);
        if (beforePresent) beforePresent(last);
        _window.Swap();
        if (last) break;
        // Read after the swap, so that time spent waiting in the swap counts towards the frame.
        const Clock::time_point now = Clock::now();
        if (const Clock::time_point until = _pacer.WaitUntil(frameStart, now); until > now)
            std::this_thread::sleep_until(until);
    }
    return frames;
}

} // namespace Engine
