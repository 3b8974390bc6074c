/*
 * Connects the engine's device interfaces to the desktop through SDL and installs them in Devices.
 * SdlHaptics holds one open rumble device, either a controller or a plain haptic device, and keeps
 * the SDL subsystems running for as long as it lives. InstallDesktopDevices replaces the haptics
 * only when such a device was found, and sets the URL opener, web request and uptime clock without
 * a condition.
 */
#include "engine/backend/SdlDevices.h"

#include "engine/platform/BootUptimeClock.h"
#include "engine/platform/CurlWebRequest.h"

#include "engine/core/Debug.h"
#include "engine/platform/Devices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

std::unique_ptr<SdlHaptics> SdlHaptics::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        // On success the subsystems stay initialised and the new object takes over both the device
        // and the duty to shut them down.
        if (controller && SDL_GameControllerHasRumble(controller))
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(controller, nullptr));
        if (controller) SDL_GameControllerClose(controller);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        // The order matters: rumble support is checked first, and SDL_HapticRumbleInit must
        // succeed before Render may call SDL_HapticRumblePlay.
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(nullptr, haptic));
        if (haptic) SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    // The device is closed before its subsystem shuts down.
    if (_controller) SDL_GameControllerClose(_controller);
    if (_haptic) SDL_HapticClose(_haptic);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::Render(const HapticRequest& request) {
    // Rounds to whole milliseconds: 0.25 s gives 250, while 0.0004 s or a negative time gives 0
    // and is skipped below.
    const auto ms = static_cast<Uint32>(std::lround(std::max(request.seconds, 0.0) * 1000.0));
    if (ms == 0 || request.amplitude <= 0) return;
    if (_controller) {
        // Scales to the 16-bit range that SDL takes, so 1 gives 65535. Both motors get the same
        // strength.
        const auto strength = static_cast<Uint16>(std::lround(request.amplitude * 0xFFFF));
        SDL_GameControllerRumble(_controller, strength, strength, ms);
    } else if (_haptic) {
        SDL_HapticRumblePlay(_haptic, request.amplitude, ms);
    }
}

bool SdlUrlOpener::Launch(const std::string& url) {
    // Open() checked already; checked again so this form never opens anything else.
    if (!IsAcceptable(url)) return false;
    // Success means only that the system accepted the request, not that the page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogWarning(std::string("Cannot open a browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

void InstallDesktopDevices() {
    if (auto haptics = SdlHaptics::Open()) {
        Devices::SetHaptics(std::move(haptics));
        Debug::Log("Haptics: rumbling through SDL");
    } else {
        Debug::Log("Haptics: no rumble device; requests are recorded");
    }
    Devices::SetUrlOpener(std::make_unique<SdlUrlOpener>());
    // A player's machine reaches the network and has a boot clock; headless runs keep the
    // scripted forms so they stay deterministic and offline.
    Devices::SetWebRequest(std::make_unique<CurlWebRequest>());
    Devices::SetUptimeClock(std::make_unique<BootUptimeClock>());
}

} // namespace Engine
