#pragma once

#include "engine/reactive/Disposable.h"

#include <functional>

namespace Engine {

// Routines: where waits on frames, times and conditions are resumed (after Update).
enum class FramePhase { FixedUpdate, Update, Routines, LateUpdate, EndOfFrame };

// What time-based streams need from the main loop. The engine's runtime installs itself as
// the scheduler; the reactive library knows nothing else about frames.
class IFrameScheduler {
public:
    virtual ~IFrameScheduler() = default;

    // Calls `tick` in the given phase of every frame until the subscription is disposed.
    virtual Subscription EveryFrame(FramePhase phase, std::function<void()> tick) = 0;

    // Calls `done` once, at the resumption point of the first frame on which `seconds` have
    // passed on the chosen clock. A wait of 0 s completes on the next frame, never this one.
    virtual Subscription After(double seconds, bool unscaled, std::function<void()> done) = 0;

    // True while a physics step runs (its callbacks and physics-step streams).
    virtual bool InFixedStep() const { return false; }

    // Calls `done` once, inside the first later physics step at which `seconds` have passed
    // on the fixed clock (never the current step), so it reads the step's clocks.
    virtual Subscription AfterFixedStep(double seconds, std::function<void()> done) {
        return After(seconds, false, std::move(done));
    }

    // The game clock (scaled) or the unscaled clock, in seconds.
    virtual double Now(bool unscaled) const = 0;
    virtual long FrameCount() const = 0;
};

void SetFrameScheduler(IFrameScheduler* scheduler);
// The installed scheduler; std::logic_error when no runtime is running.
IFrameScheduler& GetFrameScheduler();
bool HasFrameScheduler();

} // namespace Engine
