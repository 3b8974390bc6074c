#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/services/Preferences.h"
#include "engine/services/SqlitePreferenceStore.h"

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <iostream>

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) {
    g_stopRequested = 1;
}
} // namespace

int main(int argc, char** argv) {
    using namespace Engine;
    const auto parsed = QuizBrawl::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Ok()) {
        std::cerr << "quizbrawl: " << parsed.error << '\n';
        return 2;
    }
    const auto& options = parsed.options;
    if (options.help) {
        std::cout << QuizBrawl::UsageText();
        return 0;
    }
    if (!options.headless) std::cerr << "quizbrawl: no desktop window in this build yet; running headless\n";

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    if (options.seed) Random::InitState(*options.seed);
    Application::SetHeadless(true);

    try {
        const auto path = options.prefsPath ? std::filesystem::path(*options.prefsPath)
                                            : SqlitePreferenceStore::DefaultPreferencePath("default");
        Preferences::SetStore(std::make_unique<SqlitePreferenceStore>(path));
    } catch (const std::exception& e) {
        std::cerr << "quizbrawl: cannot open the saved state: " << e.what() << '\n';
        return 1;
    }

    Runtime runtime;
    SceneManager::AddToBuild("Loading", [](Scene&) {});
    SceneManager::LoadScene(0);

    HeadlessDriver driver(runtime, 1.0 / 60.0);
    const Clock& clock = runtime.GetClock();
    while (!runtime.QuitRequested() && !g_stopRequested) {
        if (options.frames && clock.frameCount >= *options.frames) break;
        if (options.seconds && clock.unscaledTime >= *options.seconds - 1e-9) break;
        driver.Frame();
    }
    runtime.Shutdown();
    std::printf("quizbrawl: ran %ld frames, %.2f s of game time\n", clock.frameCount, clock.time);
    std::fflush(stdout);
    return 0;
}
