#pragma once

namespace Engine {

// The clocks of one runtime, advanced once per frame by the main loop. The running times are
// summed with compensation and the fixed clock counts whole steps, so a long run does not drift
// (an hour and more at 60 frames a second ends on the frame it should).
struct Clock {
    double time = 0;         // game time: scaled, frozen while the time scale is 0
    double unscaledTime = 0; // frame time that ignores the time scale
    double realtime = 0;     // real time since start-up (the headless driver advances it by its delta)
    double deltaTime =
        0; // game delta of this frame (Time::DeltaTime reads the fixed step inside physics steps)
    double unscaledDeltaTime = 0;
    double smoothDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;                // fixedOrigin + fixedSteps × fixedDeltaTime
    double fixedOrigin = 0;              // fixed time when the fixed step last changed
    long fixedSteps = 0;                 // steps since then
    long fixedStepCount = 0;             // steps since start-up
    double maximumDeltaTime = 1.0 / 3.0; // a longer frame counts as this long
    double timeScale = 1;
    long frameCount = 0;
    bool inFixedStep = false;
};

// Static view of the current runtime's clocks, as game code reads them. Read inside a physics
// step (physics-step callbacks and streams, and delayed values of those streams), DeltaTime is
// the fixed step and GameTime the fixed clock, so motion per step does not depend on the frame
// rate.
class Time {
public:
    static double DeltaTime();
    static double UnscaledDeltaTime();
    static double SmoothDeltaTime();
    static double FixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    static double GameTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static double FixedTime();
    static double TimeScale();
    static void SetTimeScale(double scale);
    static long FrameCount();
};

} // namespace Engine
