// Headless frame cost of a GUI screen with 0, 1 and 40 buttons: a root canvas, a screen with
// its canvas group (as every GUI controller has), a panel and the buttons, each an image with
// a button and a label image under it. Prints the median of the repetitions of each as a
// ratio to a fixed piece of work measured in the same run (256 std::function calls), which
// does not depend on the engine, so builds of different engine code compare too:
//   build/bench/GuiScreenFrame [--benchmark_repetitions=N]
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Engine;

long g_sink = 0;

void CallBaseline(benchmark::State& state) {
    std::vector<std::function<void(int)>> calls(256, [](int v) { benchmark::DoNotOptimize(g_sink += v); });
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (auto& call : calls)
            call(v);
    }
}
BENCHMARK(CallBaseline)->Repetitions(5);

void ScreenFrame(benchmark::State& state) {
    Debug::SetOutputEnabled(false);
    Runtime runtime;
    HeadlessDriver driver(runtime, 1.0 / 60.0);
    UiScreen::SetSize(540, 960);
    GameObject* canvasObject = CreateUiObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* screen = CreateUiObject("Screen", canvasObject);
    RectTransformOf(*screen).Stretch();
    screen->AddComponent<CanvasGroup>();
    GameObject* panel = CreateUiObject("Panel", screen);
    RectTransformOf(*panel).Stretch();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* object = CreateUiObject("Button" + std::to_string(i), panel);
        auto& rect = RectTransformOf(*object);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(
            {static_cast<float>(10 + (i % 4) * 130), static_cast<float>(10 + (i / 4) * 90)});
        rect.SetSizeDelta({120, 80});
        object->AddComponent<Image>();
        object->AddComponent<Button>();
        GameObject* label = CreateUiObject("Label", object);
        RectTransformOf(*label).Stretch();
        label->AddComponent<Image>();
    }
    driver.RunFrames(10);
    for (auto _ : state)
        driver.Frame();
    UiScreen::ResetSize();
}
BENCHMARK(ScreenFrame)->Arg(0)->Arg(1)->Arg(40)->Repetitions(5);

// Keeps every repetition's time per benchmark, for medians after the table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name + "/" + run.run_name.args].push_back(
                    run.GetAdjustedCPUTime());
    }
    double Median(const std::string& name) {
        auto& values = times[name];
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double unit = reporter.Median("CallBaseline/");
    const double one = reporter.Median("ScreenFrame/1");
    if (unit > 0 && one > 0) {
        std::printf("\nMedian frame time as a ratio to 256 std::function calls (same run):\n");
        for (const char* n : {"0", "1", "40"})
            std::printf("  %2s buttons  %8.2f\n", n, reporter.Median(std::string("ScreenFrame/") + n) / unit);
        std::printf("  40 buttons to 1 button  %.2f\n", reporter.Median("ScreenFrame/40") / one);
    }
    benchmark::Shutdown();
    return 0;
}
