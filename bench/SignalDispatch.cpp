// Dispatch cost of Signal<int> against a plain loop of std::function calls and against
// Boost.Signals2, for 1, 8 and 64 subscribers. Prints each ratio to the plain loop at the end,
// from the median of the repetitions (--benchmark_repetitions=N).

#include "engine/reactive/Signal.h"

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Subscribers do a little work the optimiser cannot drop.
long g_sink = 0;
// All three benchmarks call this same body, so differences between their times come from dispatch.
void Work(int v) {
    benchmark::DoNotOptimize(g_sink += v);
}

void PlainLoop(benchmark::State& state) {
    std::vector<std::function<void(int)>> handlers;
    for (int i = 0; i < state.range(0); ++i)
        handlers.emplace_back([](int v) { Work(v); });
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (auto& h : handlers)
            h(v);
    }
    // Items are handler calls: 1000 iterations with 8 subscribers count as 8000, which makes the
    // rates comparable between subscriber counts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void EngineSignal(benchmark::State& state) {
    Engine::Signal<int> signal;
    std::vector<Engine::Subscription> subs;
    for (int i = 0; i < state.range(0); ++i)
        subs.push_back(signal.Subscribe([](int v) { Work(v); }));
    int v = 0;
    for (auto _ : state)
        signal.Execute(++v);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BoostSignals2(benchmark::State& state) {
    boost::signals2::signal<void(int)> signal;
    // A scoped_connection disconnects when destroyed, so the vector must outlive the timing loop;
    // without it the signal would have no slots to call.
    std::vector<boost::signals2::scoped_connection> connections;
    for (int i = 0; i < state.range(0); ++i)
        connections.emplace_back(signal.connect([](int v) { Work(v); }));
    int v = 0;
    for (auto _ : state)
        signal(++v);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The argument becomes part of the run's name, as in "PlainLoop/8". main rebuilds these names to
// find the times, so names and arguments must match there.
BENCHMARK(PlainLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(EngineSignal)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BoostSignals2)->Arg(1)->Arg(8)->Arg(64);

// Keeps the time of every repetition (and the medians the library computes, when it only
// reports aggregates) so the ratio table rests on medians, not on whichever run came last.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration)
                repetitions[name].push_back(run.GetAdjustedCPUTime());
            else if (run.aggregate_name == "median")
                medians[name] = run.GetAdjustedCPUTime();
        }
    }
    // The median CPU time per iteration of one benchmark; 0 when it did not run.
    double Median(const std::string& name) const {
        if (auto it = medians.find(name); it != medians.end()) return it->second;
        auto it = repetitions.find(name);
        if (it == repetitions.end() || it->second.empty()) return 0;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> repetitions;
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio to the plain std::function loop, medians over repetitions (lower is faster):\n");
    std::printf("%-12s %14s %14s\n", "subscribers", "Signal<int>", "Signals2");
    for (const char* n : {"1", "8", "64"}) {
        const double base = reporter.Median(std::string("PlainLoop/") + n);
        if (base <= 0) continue;
        std::printf("%-12s %14.2f %14.2f\n", n, reporter.Median(std::string("EngineSignal/") + n) / base,
                    reporter.Median(std::string("BoostSignals2/") + n) / base);
    }
    benchmark::Shutdown();
    return 0;
}
