/*
 * Runs the frame loop of a windowed game and keeps the window, the input translator, the screen
 * values and the renderer agreed on one size. Run steps the runtime, and the input hook registered
 * in the constructor drains SDL's events from there. A resize event travels from the translator
 * back into OnResize.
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
    // Sets the sizes once by hand, since no resize event has been handled yet.
    OnResize();
    _inputHook = _runtime.AddFrameHook(FrameHook::Input, [this] { PollEvents(); });
    _qualityWatch = QualitySettings::Changed().Subscribe([this] { ApplyVSync(); });
    ApplyVSync();
}

DesktopDriver::~DesktopDriver() = default;

void DesktopDriver::ApplyVSync() {
    _window.SetSwapInterval(QualitySettings::VSyncCount());
}

void DesktopDriver::OnResize() {
    // Has to come first: the calls below read the sizes it stores.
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
        previous = frameStart;
        // The second argument counts from the driver's construction, not from this Run, so it
        // keeps growing over several runs.
        _runtime.Step(delta, std::chrono::duration<double>(frameStart - _start).count());
        ++frames;
        const double elapsed = std::chrono::duration<double>(Clock::now() - runStart).count();
        // Limits are tested after the step, so a limit of 0 or 1 frames runs one frame.
        const bool last = _runtime.QuitRequested() || (limits.frames && frames >= *limits.frames) ||
                          (limits.seconds && elapsed >= *limits.seconds);
        if (beforePresent) beforePresent(last);
        _window.Swap();
        if (last) break;
        const int target = FrameRate::Target();
        // The deadline is measured from the frame's start: at a target of 50 a frame lasts 20 ms,
        // so 8 ms of work leaves 12 ms of sleep. A frame that overran its deadline does not sleep.
        if (QualitySettings::VSyncCount() == 0 && target > 0)
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(1.0 / target)));
    }
    return frames;
}

} // namespace Engine
