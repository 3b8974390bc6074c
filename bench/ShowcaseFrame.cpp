// Frame time of the showcase scene in the desktop renderer: median and 99th percentile of
// whole frames (Runtime::Step with the render hook, then the swap), with anti-aliasing off
// and at the default quality level. Needs a display; under a virtual one with Mesa's
// software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/ShowcaseFrame [FRAMES]
#include "app/showcase/ShowcaseScene.h"
#include "engine/backend/Desktop.h"
#include "engine/backend/DesktopWindow.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/UiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/display/QualitySettings.h"
#include "engine/display/Screen.h"
#include "engine/platform/Devices.h"
#include "engine/platform/ScriptedDeviceScore.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Preferences.h"
#include "graphics/ImageEffects.h"
#include "graphics/QualityManager.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace Engine;

// Frame times in milliseconds over the measured frames, with the warm-up left out.
struct Result {
    double median, p99, mean;
};

// Runs 30 unmeasured frames, then times the given number one by one. The warm-up also absorbs the
// cost of a setting changed just before the call. The number of frames must be at least 1, since
// the percentiles index into the samples.
Result Measure(Runtime& rt, DesktopWindow& window, int frames) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 30; ++i) { // programs compiled, meshes uploaded
        rt.Step(1.0 / 60);
        window.Swap();
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        rt.Step(1.0 / 60);
        window.Swap();
        // The clock is read before the value is stored, so the vector's own work is not part of
        // the sample.
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::sort(ms.begin(), ms.end());
    // Picks a sample by rank without interpolating. With 600 frames the median is index 300 and
    // p99 index 594 of the sorted times; with 10 frames they are 5 and 9, the latter being the
    // slowest frame. The min keeps the index in range for q = 1.
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    return {at(0.5), at(0.99), sum / static_cast<double>(ms.size())};
}

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which the lower bound turns into 10 frames, so
    // Measure always has samples.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    if (!DesktopAvailable()) {
        std::fprintf(stderr, "ShowcaseFrame: no display (run it under xvfb-run)\n");
        return 1;
    }
    DesktopWindow window(DesktopWindow::Settings{540, 960, "showcase benchmark", true, ""});
    // Without this, Swap could wait for the display's refresh, and the times would show the
    // refresh rate rather than the work.
    window.SetSwapInterval(0);
    std::printf("%s, %d x %d, %d frames each\n", window.GlDescription().c_str(), window.PixelWidth(),
                window.PixelHeight(), frames);
    Debug::SetOutputEnabled(false);
    // Uses the window's real pixel size, which on a dense display can differ from the 540 x 960
    // asked for.
    Screen::SetResolution(window.PixelWidth(), window.PixelHeight());
    Runtime rt;
    SceneManager::AddToBuild("showcase", QuizBrawl::BuildShowcaseScene);
    SceneManager::LoadScene("showcase");
    Renderer renderer(window.PixelWidth(), window.PixelHeight());
    // From here on rt.Step also draws, which is why Measure needs only Step and Swap. The renderer
    // is declared after the runtime and so destroyed before it.
    renderer.Attach(rt);
    UiRenderer ui(renderer);
    // A few UI primitives on top, as the game's HUD will have.
    auto layer = ui.AddLayer([](UiRenderer& r) {
        r.DrawQuad({20, 830, 500, 110}, {0.05f, 0.05f, 0.1f, 0.75f});
        // At 0.7, 252 of the bar's 360 units are filled.
        r.DrawFilled({}, {134, 852, 360, 22}, {0.95f, 0.75f, 0.15f, 1}, QuadFill::Horizontal, 0.7f,
                     QuadFillOrigin::Left);
        r.DrawText("Quiz Brawl", {134, 898}, 30, {1, 1, 1, 1});
    });
    struct Setting {
        const char* name;
        int antiAliasing;
    };
    for (const Setting& s :
         {Setting{"anti-aliasing off", 0}, Setting{"2x multisampling (High, the default)", 2},
          Setting{"4x multisampling (Ultra)", 4}}) {
        QualitySettings::SetAntiAliasing(s.antiAliasing);
        const Result r = Measure(rt, window, frames);
        // Draw calls and triangles are those of the last measured frame, not averages over the
        // run.
        std::printf("%-40s median %6.2f ms   p99 %6.2f ms   mean %6.2f ms   (%d draw calls, %ld triangles)\n",
                    s.name, r.median, r.p99, r.mean, renderer.LastFrame().drawCalls,
                    renderer.LastFrame().triangles);
    }

    // The image effects at half size: the 3D view drawn into a 270 x 480 texture and copied up.
    QualitySettings::SetAntiAliasing(0);
    // Measured again right before the effects run, without anti-aliasing, so the ratio below
    // compares two runs that differ in the image effects.
    const Result native = Measure(rt, window, frames);
    // Kept in memory, so a quality level saved on this machine cannot influence the result and
    // nothing is written to disk.
    Preferences::SetStore(std::make_unique<MemoryPreferenceStore>());
    Devices::SetDeviceScore(std::make_unique<ScriptedDeviceScore>(1)); // the lowest level
    auto* effectsObject = GameObject::Create("Quality Camera");
    effectsObject->AddComponent<Camera>();
    auto* quality = GameObject::Create("Quality")->AddComponent<Vellum::GameGraphics::QualityManager>();
    auto table = Vellum::GameGraphics::QualityConfig::Defaults();
    // The device score selects the lowest level, so the Low entry is the one changed. Find's
    // result is used unchecked, so the default table has to contain Low.
    table.Find(Vellum::GameGraphics::Quality::Low)->GeneralDownsample =
        Vellum::GameGraphics::GeneralDownsample::Downsample2x2;
    table.Find(Vellum::GameGraphics::Quality::Low)->PostProcessEnabled = true;
    quality->SetQualityConfig(table);
    // The table and the camera are both set before InitManager, so they are in place when it runs.
    quality->_qualityCamera = effectsObject;
    quality->InitManager();
    // Set again after InitManager, so that any anti-aliasing chosen with the quality level does
    // not enter the comparison.
    QualitySettings::SetAntiAliasing(0);
    const Result half = Measure(rt, window, frames);
    const auto* effects = effectsObject->GetComponent<ImageEffects>();
    std::printf("%-40s median %6.2f ms   p99 %6.2f ms   mean %6.2f ms\n", "native, no image effects",
                native.median, native.p99, native.mean);
    // A texture size of 0 x 0 means there is no effects component or no texture, so the
    // downsampled path was not in use.
    std::printf("%-40s median %6.2f ms   p99 %6.2f ms   mean %6.2f ms   (texture %d x %d)\n",
                "Downsample2x2 through the image effects", half.median, half.p99, half.mean,
                effects && effects->MainCameraTexture() ? effects->MainCameraTexture()->Width() : 0,
                effects && effects->MainCameraTexture() ? effects->MainCameraTexture()->Height() : 0);
    // Below 1 the half-size view is faster: 2 ms against 4 ms native prints 0.50.
    std::printf("ratio Downsample2x2 / native: median %.2f, p99 %.2f\n", half.median / native.median,
                half.p99 / native.p99);
    return 0;
}
