#pragma once

#include <chrono>
#include <cstddef>

namespace Engine {

// Decides how long the desktop loop waits after each frame. Without vertical sync it waits
// out the rest of the target frame time, when there is a target. With vertical sync the swap
// is meant to wait for the display, but some drivers (a virtual X server, software GL, some
// compositors) return at once and the loop would spin on every core; once a run of frames
// comes in well under the frame time, the pacer waits instead, as without vertical sync.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames this much shorter than the frame time, this many in a row, mean the swap does not wait.
    static constexpr double kFastFraction = 0.5;
    static constexpr std::size_t kFastFramesToNotice = 8;

    // `framesPerSecond`: the rate to pace to, or 0 or less for none (then only vertical sync
    // paces, if it works). Starts observing afresh.
    void Configure(bool vSyncRequested, double framesPerSecond);

    // After a frame that began at `frameStart` and whose swap returned at `now`: the time to
    // wait until (`now` or earlier: no wait).
    Clock::time_point WaitUntil(Clock::time_point frameStart, Clock::time_point now);

    // Whether frames are being paced by waiting although vertical sync was requested.
    bool VSyncIgnored() const { return _vSyncIgnored; }

private:
    bool _vSyncRequested = false;
    Clock::duration _period{};
    std::size_t _fastFrames = 0;
    bool _vSyncIgnored = false;
};

} // namespace Engine
