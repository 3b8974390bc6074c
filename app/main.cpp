/*
 * Starts the game from the command line and runs it in a window, or headless when asked to or when
 * no display is found. A bad option ends the run with status 2, while broken content or a saved
 * state that cannot be opened ends it with 1. The scenes and the optional observers (bot, trace,
 * screen pictures) are then set up around one Runtime, which either RunDesktop or the headless
 * loop drives. Both ways end in the finish lambda, which stops the observers, writes the sound
 * log, shuts the runtime down and picks the exit code.
 */
#include "app/CommandLine.h"
#include "app/SoundLog.h"
#include "app/Trace.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/ScreenShots.h"
#include "app/showcase/ShowcaseUi.h"
#include "app/ContentTypes.h"
#include "game/DeveloperMode.h"
#include "game/GameTypes.h"
#include "common/FrameworkSetup.h"
#include "common/extensions/RoutineRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/backend/Desktop.h"
#include "engine/backend/EventSystemPointerSink.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/data/CheckAssets.h"
#include "engine/data/Instantiate.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Screen.h"
#include "engine/services/ObjectPool.h"
#include "engine/services/Preferences.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "engine/ui/UiTypes.h"
#include "graphics/GraphicsTypes.h"
#include "graphics/ImageEffects.h"
#include "messaging/VellumLog.h"
// Developer runs can open a screen for review.
#include "game/screens/DevPanel.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
// A signal can arrive between any two instructions, so the handler does nothing but set a flag of
// the type the language lets it write. The headless loop polls it between frames, so the frame in
// progress is completed first.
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
    // Done before the branch below, so the types are registered both for the asset check and for a
    // normal run.
    QuizBrawl::RegisterContentTypes(TypeRegistry::Global());
    if (options.checkAssets) {
        // Only the check honours assetsDir; a normal run reads its content from the default root.
        const std::filesystem::path dir =
            options.assetsDir ? std::filesystem::path(*options.assetsDir) : Resources::DefaultRoot();
        return RunAssetCheck(dir, std::cout);
    }

    Resources::SetRoot(Resources::DefaultRoot());
    const ContentIssues textIssues = LocalizationService::LoadFolder(Resources::Root() / "localization");
    if (!textIssues.empty()) {
        for (const auto& issue : textIssues)
            std::cerr << "quizbrawl: " << issue.ToString() << '\n';
        return 1;
    }
    if (Vellum::HyperCasualTemplate::RefuseBrokenContent(std::cerr) != 0) return 1;
    // Can be checked only now, because the list of known languages comes from the localization
    // folder loaded above.
    if (options.language) {
        Localization& texts = LocalizationService::Main();
        const auto& known = texts.GetLanguages();
        if (std::find(known.begin(), known.end(), *options.language) == known.end()) {
            std::string list;
            for (const auto& code : known)
                list += (list.empty() ? "" : ", ") + code;
            std::cerr << "quizbrawl: option --lang: unknown language \"" << *options.language
                      << "\" (known: " << list << ")\n";
            return 2;
        }
        texts.SetCurrentLanguage(*options.language);
    }

    // Found now rather than after the whole run.
    if (options.screenshotPath) {
        if (const std::string why = QuizBrawl::CheckScreenshotPath(*options.screenshotPath); !why.empty()) {
            std::cerr << "quizbrawl: " << why << '\n';
            return 2;
        }
    }
    // A missing display is not an error in itself: the run goes on headless with a warning. It
    // becomes one, with status 2, when --screenshot or --shots asks for pictures that only a
    // window can give.
    const bool desktop = !options.headless && DesktopAvailable();
    if (!options.headless && !desktop) std::cerr << "quizbrawl: no display here; running headless\n";
    if (options.screenshotPath && !desktop) {
        std::cerr << "quizbrawl: option --screenshot needs a window (a display, and no --headless)\n";
        return 2;
    }

    if (options.shotsDir) {
        if (!desktop) {
            std::cerr << "quizbrawl: option --shots needs a window (a display, and no --headless)\n";
            return 2;
        }
        // The error_code overload reports a failure instead of throwing. The is_directory test
        // also covers a path that exists but is not a folder.
        std::error_code error;
        std::filesystem::create_directories(*options.shotsDir, error);
        if (error || !std::filesystem::is_directory(*options.shotsDir)) {
            std::cerr << "quizbrawl: option --shots: cannot make the folder \"" << *options.shotsDir << "\""
                      << (error ? ": " + error.message() : std::string()) << '\n';
            return 2;
        }
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    if (options.seed) Random::InitState(*options.seed);
    Application::SetHeadless(true);

    try {
        // Opening the store can throw, for example on a path that cannot be used, so it happens
        // here where the failure can still end the run with a plain message.
        const auto path = options.prefsPath ? std::filesystem::path(*options.prefsPath)
                                            : SqlitePreferenceStore::DefaultPreferencePath("default");
        Preferences::SetStore(std::make_unique<SqlitePreferenceStore>(path));
    } catch (const std::exception& e) {
        std::cerr << "quizbrawl: cannot open the saved state: " << e.what() << '\n';
        return 1;
    }

    // The size must be set before the safe area, which is checked against the resulting width and
    // height.
    if (options.size) Screen::SetResolution(options.size->first, options.size->second);
    if (options.dpi) Screen::SetDpi(*options.dpi);
    if (options.safeArea) {
        const auto& a = *options.safeArea;
        // The four numbers are x, y, width and height. On a 540 x 960 screen, 0,40,540,900 passes
        // (540 and 940), while 20,0,540,960 is refused because 20 + 540 = 560 exceeds 540.
        if (a[0] + a[2] > Screen::Width() || a[1] + a[3] > Screen::Height()) {
            std::cerr << "quizbrawl: option --safe-area must lie inside the screen (" << Screen::Width()
                      << "x" << Screen::Height() << ")\n";
            return 2;
        }
        Screen::SetSafeArea({a[0], a[1], a[2], a[3]});
    }

    // Declared before the bot, the trace, the pictures and the headless driver, so it is destroyed
    // after them and they never outlive the runtime they were attached to.
    Runtime runtime;
    // Application start: the log facade (output gated off unless --log), the routine runner,
    // the seams between the shared helpers and the engine.
    Vellum::Utils::VellumLog::SetDevelopmentOutput(options.log);
    Vellum::HyperCasualTemplate::DeveloperMode::SetEnabled(options.dev);
    Vellum::Utils::VellumLog::Init();
    Quillon::Common::Misc::RoutineRunner::Init();
    Quillon::Common::InstallFrameworkSeams();
    AudioClip::SetResourceRoot(Resources::Root());
    // The game's scenes are content: the loading screen first (build index 0), then the game.
    SceneManager::AddToBuild("Loading", FromSceneFile("scenes/Loading.json"));
    SceneManager::AddToBuild("Game", FromSceneFile("scenes/Game.json"));
    // Built in code, unlike the two scenes above, but selected by name through --scene in the same
    // way.
    SceneManager::AddToBuild("showcase", QuizBrawl::BuildShowcase);
    const std::string first = options.scene ? *options.scene : "Loading";
    // A negative index means the name was not added above, so every scene has to be registered
    // before this test.
    if (SceneManager::BuildIndexOf(first) < 0) {
        std::cerr << "quizbrawl: option --scene: no scene \"" << first << "\" (scenes: Loading, Game, showcase)\n";
        return 2;
    }
    // Set before the first scene is loaded, so the request is already in place when the game's
    // objects start.
    if (options.openScreen)
        Vellum::HyperCasualTemplate::Gui::DevPanelKey::SetOpenOnStart(*options.openScreen);
    SceneManager::LoadScene(first);

    // Observers of the running game: the bot plays through the screens, the pictures of
    // every screen are saved as it opens.
    std::unique_ptr<QuizBrawl::Autoplay::AutoplayBot> bot;
    if (options.autoplay) {
        QuizBrawl::Autoplay::AutoplaySettings settings;
        settings.levels = *options.autoplay;
        if (options.botAccuracy) settings.accuracy = *options.botAccuracy;
        // Without --seed the bot uses seed 0, so its own seed is the same from run to run, whereas
        // Random is seeded only when the option is given.
        settings.seed = options.seed.value_or(0);
        settings.input =
            options.botKeys ? QuizBrawl::Autoplay::BotInput::Keys : QuizBrawl::Autoplay::BotInput::Pointer;
        bot = std::make_unique<QuizBrawl::Autoplay::AutoplayBot>(
            settings, QuizBrawl::Autoplay::ScreenRules::ForGame(), std::cout);
        bot->Attach(runtime);
    }
    const Clock& clock = runtime.GetClock();
    // Subscribed before the first frame, so every event of the run is seen.
    std::unique_ptr<QuizBrawl::Trace> trace;
    if (options.trace) trace = std::make_unique<QuizBrawl::Trace>(std::cout);
    // Ends the run's report. While tracing or playing, standard output carries the trace's and
    // the bot's lines only, the bot's summary last.
    const auto finish = [&](int code) {
        // The order matters: the bot stops and the trace goes away while the runtime is still up,
        // and the sound log is written before Shutdown. The lambda works on the locals by
        // reference, so it has to be called before main returns.
        if (bot) bot->Stop();
        trace.reset();
        if (options.soundLog) {
            std::ofstream log(*options.soundLog);
            // The stream is tested after the write, so a file that could not be opened is caught
            // as well as a failed write.
            if (!QuizBrawl::WriteSoundLog(log) || !log) {
                std::cerr << "quizbrawl: option --sound-log: cannot write \"" << *options.soundLog
                          << "\" (sound is recorded only headless)\n";
                // Turns success into 1 but leaves an earlier failure code as it is. A non-zero
                // code also takes precedence over the bot's own exit code below.
                if (code == 0) code = 1;
            }
        }
        runtime.Shutdown();
        if (code != 0) return code;
        if (bot) return bot->ExitCode();
        // Reached only without a bot, and skipped while tracing, so this line never mixes with the
        // trace's output. A headless run of 600 frames at normal time scale prints 10.00 s.
        if (!options.trace) {
            std::printf("quizbrawl: ran %ld frames, %.2f s of game time\n", clock.frameCount, clock.time);
            std::fflush(stdout);
        }
        return 0;
    };
    if (desktop) {
        // The developer screenshot tool saves what the window shows.
        Screenshot::Saver() = [](const std::string& path) {
            // Current() can be null, when there is nothing to read pixels from; that is reported
            // as a failed save.
            Renderer* renderer = Renderer::Current();
            if (!renderer) return false;
            std::vector<std::uint8_t> pixels;
            int width = 0, height = 0;
            renderer->ReadScreen(pixels, width, height);
            return SavePng(path, width, height, pixels);
        };
        DesktopOptions window;
        window.title = "Quiz Brawl";
        window.iconPath = (Engine::Resources::Root() / "sprites/icon.png").string();
        if (options.size) {
            window.width = options.size->first;
            window.height = options.size->second;
        }
        window.seconds = options.seconds;
        window.frames = options.frames;
        window.screenshotPath = options.screenshotPath;
        // Lives outside the if block because its hooks must last through RunDesktop and its
        // failures are read after finish.
        std::unique_ptr<QuizBrawl::Autoplay::ScreenShots> shots;
        if (options.shotsDir) {
            shots = std::make_unique<QuizBrawl::Autoplay::ScreenShots>(
                *options.shotsDir, [](const std::string& path, std::string& error) {
                    Renderer* renderer = Renderer::Current();
                    if (!renderer) {
                        error = "no renderer";
                        return false;
                    }
                    std::vector<std::uint8_t> pixels;
                    int width = 0, height = 0;
                    renderer->ReadScreen(pixels, width, height);
                    return SavePng(path, width, height, pixels, &error);
                });
            shots->Attach(runtime);
        }
        const int code = RunDesktop(runtime, window);
        const int status = finish(code);
        // A picture that could not be saved fails a run that otherwise succeeded; a status already
        // set by the run or the bot is kept.
        if (shots && !shots->Failures().empty() && status == 0) return 1;
        return status;
    }

    // Headless, the bot's taps reach the UI as the window's pointer would.
    EventSystemPointerSink uiPointer;
    // Clears the sink on every way out of the scope, exceptions included, but only if it was
    // installed here. It is declared after uiPointer and so destroyed first, which means Input is
    // never left pointing at a dead sink.
    struct OwnSink {
        bool own;
        ~OwnSink() {
            if (own) Input::SetPointerSink(nullptr);
        }
    } ownSink{bot && !Input::PointerSink()};
    if (ownSink.own) Input::SetPointerSink(&uiPointer);

    HeadlessDriver driver(runtime, 1.0 / 60.0);
    while (!runtime.QuitRequested() && !g_stopRequested) {
        // Tested before the frame is run, so a limit of 0 frames runs none. With neither limit
        // set, the loop goes on until the game quits or a signal arrives.
        if (options.frames && clock.frameCount >= *options.frames) break;
        // Unscaled time keeps the limit working while the game is paused or slowed. The 1e-9
        // absorbs rounding: sixty added steps of 1/60 may fall just short of 1.0, which would
        // otherwise cost an extra frame.
        if (options.seconds && clock.unscaledTime >= *options.seconds - 1e-9) break;
        driver.Frame();
    }
    // A run ended by a signal also passes 0, so stopping it that way still gives the full report
    // and counts as a normal end.
    return finish(0);
}
