#pragma once

#include "engine/core/Runtime.h"

#include <functional>

namespace Engine {

// Drives a runtime with a fixed delta per frame: deterministic, as fast as the machine goes.
class HeadlessDriver {
public:
    explicit HeadlessDriver(Runtime& runtime, double delta = 1.0 / 60.0) : _runtime(runtime), _delta(delta) {}

    double Delta() const { return _delta; }
    void SetDelta(double delta) { _delta = delta; }

    void Frame() { _runtime.Step(_delta); }
    // Runs `count` frames, or fewer if the application asks to quit.
    long RunFrames(long count) {
        long ran = 0;
        for (; ran < count && !_runtime.QuitRequested(); ++ran)
            Frame();
        return ran;
    }
    // Runs frames until `seconds` of unscaled time have passed (or a quit).
    long RunSeconds(double seconds) {
        const double end = _runtime.GetClock().unscaledTime + seconds - 1e-9;
        long ran = 0;
        while (_runtime.GetClock().unscaledTime < end && !_runtime.QuitRequested()) {
            Frame();
            ++ran;
        }
        return ran;
    }
    // Runs until `done` holds, at most `maxFrames`; true when it held.
    bool RunUntil(const std::function<bool()>& done, long maxFrames) {
        for (long i = 0; i < maxFrames && !_runtime.QuitRequested(); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

private:
    Runtime& _runtime;
    double _delta;
};

} // namespace Engine
