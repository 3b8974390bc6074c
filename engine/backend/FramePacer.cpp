#include "engine/backend/FramePacer.h"

namespace Engine {

void FramePacer::Configure(bool vSyncRequested, double framesPerSecond) {
    _vSyncRequested = vSyncRequested;
    _period = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / framesPerSecond))
                                  : Clock::duration::zero();
    _fastFrames = 0;
    _vSyncIgnored = false;
}

FramePacer::Clock::time_point FramePacer::WaitUntil(Clock::time_point frameStart, Clock::time_point now) {
    if (_period <= Clock::duration::zero()) return now;
    if (!_vSyncRequested || _vSyncIgnored) return frameStart + _period;
    // A frame whose swap waited for the display takes about the frame time; a single short one
    // (the first swaps of a triple-buffered driver) proves nothing, a run of them does.
    const bool fast = now - frameStart < std::chrono::duration_cast<Clock::duration>(_period * kFastFraction);
    _fastFrames = fast ? _fastFrames + 1 : 0;
    if (_fastFrames >= kFastFramesToNotice) {
        _vSyncIgnored = true;
        return frameStart + _period;
    }
    return now;
}

} // namespace Engine
