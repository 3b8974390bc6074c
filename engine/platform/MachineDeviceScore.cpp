/*
 * Times a fixed integer workload on the calling thread and reduces it to one number. Score drives
 * the work on its first call: MeasureRate counts whole units against the clock, then Combine
 * weights that rate by the CPU count. Later calls return the stored result.
 */
#include "engine/platform/MachineDeviceScore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace Engine {

namespace {

// Kept where the optimiser must assume someone reads it, so the chain is really computed.
volatile std::uint64_t g_sink = 0;

std::uint64_t WorkUnit(std::uint64_t x) {
    for (unsigned i = 0; i < MachineDeviceScore::WorkUnitSteps; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        x ^= x >> 29;
    }
    return x;
}

} // namespace

MachineDeviceScore::MachineDeviceScore(std::chrono::milliseconds benchmark) : _benchmark(benchmark) {
    if (benchmark.count() <= 0) throw std::invalid_argument("benchmark: must be a positive time");
}

double MachineDeviceScore::Combine(double unitsPerMillisecond, unsigned logicalCpus) {
    if (!std::isfinite(unitsPerMillisecond) || unitsPerMillisecond <= 0) return 0;
    // 0 CPUs count as 1 and 64 count as 16, so the factor stays between 1 and 4.
    const unsigned cpus = std::clamp(logicalCpus, 1u, MaxCountedCpus);
    return unitsPerMillisecond * std::sqrt(static_cast<double>(cpus));
}

double MachineDeviceScore::MeasureRate(std::chrono::milliseconds benchmark) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t x = g_sink + 1;
    long units = 0;
    const auto start = Clock::now();
    const auto end = start + benchmark;
    auto now = start;
    // At least one unit runs, however short the benchmark. The last reading includes the
    // overshoot: 3 units ending at 24 ms of a 20 ms benchmark give 0.125 units/ms.
    do {
        x = WorkUnit(x);
        ++units;
        now = Clock::now();
    } while (now < end);
    g_sink = x;
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    return ms > 0 ? static_cast<double>(units) / ms : 0;
}

double MachineDeviceScore::Score() const {
    // Concurrent first callers wait here until _score is written, so the read below needs no lock.
    std::call_once(
        _once, [this] { _score = Combine(MeasureRate(_benchmark), std::thread::hardware_concurrency()); });
    return _score;
}

} // namespace Engine
