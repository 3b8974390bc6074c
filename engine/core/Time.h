#pragma once

namespace Engine {

// The clocks of one runtime, advanced once per frame by the main loop.
struct Clock {
    double time = 0;         // game time: scaled, frozen while the time scale is 0
    double unscaledTime = 0; // frame time that ignores the time scale
    double realtime = 0;     // real time since start-up (the headless driver advances it by its delta)
    double deltaTime = 0;    // game delta of this frame (fixed step inside physics steps)
    double unscaledDeltaTime = 0;
    double smoothDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    double maximumDeltaTime = 1.0 / 3.0; // a longer frame counts as this long
    double timeScale = 1;
    long frameCount = 0;
    bool inFixedStep = false;
};

// Static view of the current runtime's clocks, as game code reads them.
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
