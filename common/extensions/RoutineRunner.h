#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Quillon::Common::Misc {

class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;
    // Starts a frame routine on the runner.
    virtual Engine::RoutineHandle Run(Engine::Routine routine) = 0;
    virtual void Stop(Engine::RoutineHandle& handle) = 0;
};

// A process-wide host for frame routines that belong to no particular component. Lives on
// a scene object that survives scene changes.
class RoutineRunner final : public Engine::Component, public IRoutineRunner {
public:
    // Run at application start; does nothing while a runner exists.
    static void Init();
    // The runner, made on first use when Init has not run in this engine instance; nullptr
    // when there is no engine running.
    static IRoutineRunner* Instance();

    Engine::RoutineHandle Run(Engine::Routine routine) override { return StartRoutine(std::move(routine)); }
    void Stop(Engine::RoutineHandle& handle) override { handle.Stop(); }

private:
    static inline Engine::Ref<RoutineRunner> _instance;
};

} // namespace Quillon::Common::Misc
