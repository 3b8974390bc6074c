#pragma once

#include "engine/platform/Haptics.h"
#include "engine/platform/UrlOpener.h"

#include <memory>

typedef struct _SDL_GameController SDL_GameController;
struct _SDL_Haptic;
typedef struct _SDL_Haptic SDL_Haptic;

namespace Engine {

// Vibration through the first game controller that can rumble, else the first SDL haptic
// device with rumble. Open() returns nullptr when there is neither, so the caller keeps the
// recording form.
class SdlHaptics final : public IHaptics {
public:
    static std::unique_ptr<SdlHaptics> Open();
    ~SdlHaptics() override;

    bool IsSupported() const override { return true; }

protected:
    void Render(const HapticRequest& request) override;

private:
    SdlHaptics(SDL_GameController* controller, SDL_Haptic* haptic)
        : _controller(controller), _haptic(haptic) {}

    SDL_GameController* _controller;
    SDL_Haptic* _haptic;
};

// Opens https pages in the desktop's browser with SDL_OpenURL.
class SdlUrlOpener final : public IUrlOpener {
protected:
    bool Launch(const std::string& url) override;
};

// Installs the desktop device forms that this machine supports (haptics only when a device
// is present; the URL opener always) and says what it did in the log.
void InstallDesktopDevices();

} // namespace Engine
