#pragma once

#include "engine/platform/DeviceScore.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/UptimeClock.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebRequest.h"

#include <memory>

namespace Engine {

// The process-wide device facilities the game's device modules use. Each starts as its
// headless form (RecordingHaptics, RecordingUrlOpener, ScriptedWebRequest without answers,
// ScriptedUptimeClock at 0, ScriptedDeviceScore of 0); the desktop start-up installs the
// real ones. A returned reference stays valid until that facility is replaced; a web request
// in flight keeps its form alive by itself. Setting nullptr raises std::invalid_argument
// naming the parameter; ResetToHeadless puts every headless form back.
class Devices {
public:
    static IHaptics& Haptics();
    static void SetHaptics(std::unique_ptr<IHaptics> haptics);

    static IUrlOpener& UrlOpener();
    static void SetUrlOpener(std::unique_ptr<IUrlOpener> urlOpener);

    static IWebRequest& WebRequest();
    static void SetWebRequest(std::unique_ptr<IWebRequest> webRequest);

    static IUptimeClock& UptimeClock();
    static void SetUptimeClock(std::unique_ptr<IUptimeClock> uptimeClock);

    static IDeviceScore& DeviceScore();
    static void SetDeviceScore(std::unique_ptr<IDeviceScore> deviceScore);

    static void ResetToHeadless();
};

} // namespace Engine
