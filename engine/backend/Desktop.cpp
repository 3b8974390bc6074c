/*
 * Runs a game in a real window, and tells whether one can be opened. RunDesktop swaps the engine's
 * shared services to desktop forms, lets a DesktopDriver run the frames, then puts headless sound
 * and devices back. The window is made first because the renderers need its GL context, and it is
 * closed only after everything that draws with that context has been destroyed.
 */
#include "engine/backend/Desktop.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/backend/DesktopDriver.h"
#include "engine/backend/DesktopWindow.h"
#include "engine/backend/EventSystemPointerSink.h"
#include "engine/backend/MixerAudioBackend.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlDevices.h"
#include "engine/backend/UiModelLayer.h"
#include "engine/backend/UiRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/display/Input.h"
#include "engine/display/Screen.h"
#include "engine/platform/Devices.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/ScriptedUptimeClock.h"
#include "engine/platform/ScriptedWebRequest.h"

#include <SDL.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define QB_LEAK_CHECKED 1
#include <dlfcn.h>
#include <link.h>
#endif
#endif

namespace Engine {

namespace {

// The sanitizer build checks for leaks at exit, after SDL and the GL loader have unloaded the
// driver libraries again; what those keep then comes from an unknown module, which no
// suppression can name. Keeping every library that is loaded now until the end lets the
// suppression file (scripts/lsan-system-libraries.supp) name them. Nothing otherwise.
void KeepLibrariesForLeakReports() {
#ifdef QB_LEAK_CHECKED
    // Names are gathered first and opened afterwards. RTLD_NOLOAD finds only libraries that are
    // already loaded, and RTLD_NODELETE keeps them mapped when their other users close them.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Outside the iteration, which holds the loader's lock. The handles are kept on purpose.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace

bool DesktopAvailable() {
    // SDL counts subsystem starts, so this start and the quit below leave video running if
    // something else had started it before.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The offscreen driver is ruled out as well as the dummy one, since neither shows anything.
    // The display count is negative on an error, which also fails the test.
    const bool available = driver && std::strcmp(driver, "dummy") != 0 &&
                           std::strcmp(driver, "offscreen") != 0 && SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

int RunDesktop(Runtime& runtime, const DesktopOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        std::cerr << "quizbrawl: the window size must be positive, not " << options.width << " x "
                  << options.height << '\n';
        return 1;
    }
    std::unique_ptr<DesktopWindow> window;
    try {
        window = std::make_unique<DesktopWindow>(
            DesktopWindow::Settings{options.width, options.height, options.title, true, options.iconPath});
    } catch (const std::exception& e) {
        std::cerr << "quizbrawl: no desktop window: " << e.what() << '\n';
        return 1;
    }
    Debug::Log("Desktop: " + window->GlDescription() + ", " + std::to_string(window->PixelWidth()) + " x " +
               std::to_string(window->PixelHeight()) + " pixels");
    // Saved only once the window exists, so the failure returns above leave the application's
    // state as it was.
    const bool wasHeadless = Application::IsHeadless();
    Application::SetHeadless(false);
    Screen::SetDpi(window->Dpi());
    Audio::SetBackend(MixerAudioBackend::Create());
    InstallDesktopDevices();

    // A failed screenshot only changes this result; the teardown below runs all the same.
    int status = 0;
    {
        // This block ends before the window is reset, so the driver, the pointer sink and the
        // renderers are destroyed, in reverse order, while the GL context still exists.
        Renderer renderer(window->PixelWidth(), window->PixelHeight());
        renderer.Attach(runtime);
        UiRenderer ui(renderer);
        UiModelRenderer uiModel(ui);
        // The pointer reaches the UI unless the game has routed it somewhere already.
        EventSystemPointerSink uiPointer;
        // restoreSink is declared after uiPointer and so destroyed before it; Input is therefore
        // pointed back at the old sink while uiPointer is still alive.
        IPointerSink* const previousSink = Input::PointerSink();
        if (!previousSink) Input::SetPointerSink(&uiPointer);
        struct RestoreSink {
            IPointerSink* sink;
            ~RestoreSink() { Input::SetPointerSink(sink); }
        } restoreSink{previousSink};
        DesktopDriver driver(runtime, *window, &renderer);
        bool captured = false;
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        // The screen is read between the last frame's step and its swap, because a swap leaves the
        // back buffer's contents undefined.
        driver.Run({options.seconds, options.frames}, [&](bool last) {
            if (!last || !options.screenshotPath) return;
            renderer.ReadScreen(pixels, width, height);
            captured = true;
        });
        if (options.screenshotPath) {
            std::string error;
            // Happens when a quit was requested before Run, whose loop then makes no pass and
            // never calls back.
            if (!captured) {
                std::cerr << "quizbrawl: no frame was drawn, so no screenshot\n";
                status = 1;
            } else if (!SavePng(*options.screenshotPath, width, height, pixels, &error)) {
                std::cerr << "quizbrawl: cannot save the screenshot " << *options.screenshotPath << ": "
                          << error << '\n';
                status = 1;
            } else {
                Debug::Log("Desktop: screenshot saved to " + *options.screenshotPath);
            }
        }
    }

    // Must come while the window is open: closing it and quitting SDL may unload the very driver
    // libraries to be kept.
    KeepLibrariesForLeakReports();
    // Sound and devices go back to their headless forms before the window and SDL go.
    Audio::SetBackend(std::make_unique<RecordingAudioBackend>());
    Devices::SetHaptics(std::make_unique<RecordingHaptics>());
    Devices::SetUrlOpener(std::make_unique<RecordingUrlOpener>());
    Devices::SetWebRequest(std::make_unique<ScriptedWebRequest>());
    Devices::SetUptimeClock(std::make_unique<ScriptedUptimeClock>());
    // The window's destructor still calls SDL, so it has to run before SDL_Quit, which shuts down
    // the subsystems whatever their counts.
    window.reset();
    SDL_Quit();
    Application::SetHeadless(wasHeadless);
    return status;
}

} // namespace Engine
