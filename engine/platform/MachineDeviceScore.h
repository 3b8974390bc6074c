#pragma once

#include "engine/platform/DeviceScore.h"

#include <chrono>
#include <mutex>

namespace Engine {

// The desktop score, measured on the machine once (on the first call, which takes about the
// benchmark time) and cached:
//
//     score = rate × sqrt(cpus)
//
// `rate` is how many work units one thread completes per millisecond, where a unit is
// WorkUnitSteps steps of a dependent 64-bit multiply/xor-shift chain (it cannot be
// vectorised or skipped, so it tracks single-core integer speed); the benchmark runs whole
// units until the benchmark time has passed on the steady clock. `cpus` is the logical CPU
// count (std::thread::hardware_concurrency), taken as 1 when unknown and at most 16: the game
// runs mostly on one thread, so more cores help, but less than in proportion. A machine
// with 4 logical CPUs that runs 40 units/ms scores 80.
class MachineDeviceScore final : public IDeviceScore {
public:
    static constexpr unsigned WorkUnitSteps = 1u << 14;
    static constexpr unsigned MaxCountedCpus = 16;

    // std::invalid_argument ("benchmark") unless the benchmark time is positive.
    explicit MachineDeviceScore(std::chrono::milliseconds benchmark = std::chrono::milliseconds(20));

    double Score() const override;

    // The formula above; 0 when the rate is not positive and finite.
    static double Combine(double unitsPerMillisecond, unsigned logicalCpus);
    // Runs the benchmark; returns work units per millisecond (0 when the clock did not move).
    static double MeasureRate(std::chrono::milliseconds benchmark);

private:
    std::chrono::milliseconds _benchmark;
    mutable std::once_flag _once;
    mutable double _score = 0;
};

} // namespace Engine
