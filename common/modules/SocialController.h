#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Quillon::Common {

struct GameAnalyticsPlatformSettings {
    static constexpr bool IsRecord = true;
    std::string PlatformName;
    std::string GameKey;
    std::string SecretKey;
    static void Describe(Engine::TypeBuilder<GameAnalyticsPlatformSettings>& t);
};

struct PlatformTokenData {
    static constexpr bool IsRecord = true;
    std::string AppToken;
    std::string InAppToken;
    std::int64_t SecretId = 0;
    std::int64_t Info1 = 0;
    std::int64_t Info2 = 0;
    std::int64_t Info3 = 0;
    std::int64_t Info4 = 0;
    static void Describe(Engine::TypeBuilder<PlatformTokenData>& t);
};

// The identifiers and options of outside analytics, attribution and advertising services,
// kept for the run (it survives scene changes; a second one destroys itself). These are
// settings of each build: the shipped values are empty, and nothing here is ever logged.
class SocialController : public Engine::Component {
public:
    enum class SCAdjustEnvironment { Sandbox = 0, Production = 1 };
    enum class SCAdjustLogLevel {
        Verbose = 1,
        Debug = 2,
        Info = 3,
        Warn = 4,
        Error = 5,
        Assert = 6,
        Suppress = 7
    };
    enum class SCIronSourceBannerPosition { TOP = 1, BOTTOM = 2 };

    void Awake() override;

    // The one of this run; nullptr before it is created or after it is gone.
    static SocialController* Instance();

    static void Describe(Engine::TypeBuilder<SocialController>& t);

    std::string FacebookAppId;
    std::vector<Quillon::Common::GameAnalyticsPlatformSettings> GameAnalyticsPlatformSettings;
    PlatformTokenData AdjustIosTokenData;
    PlatformTokenData AdjustAndroidTokenData;
    bool AdjustDisableLogic = false;
    SCAdjustEnvironment _adjustEnvironment = SCAdjustEnvironment::Sandbox;
    SCAdjustLogLevel _adjustLogLevel = SCAdjustLogLevel::Verbose;
    std::string AppMetricaApiKey;
    std::string DevToDevAndroidKey;
    std::string DevToDevAndroidSecret;
    std::string DevToDevIOSKey;
    std::string DevToDevIOSSecret;
    bool DevToDevIsLogEnabled = false;
    std::string IronSourceIOSAppKey;
    std::string IronSourceAndroidAppKey;
    SCIronSourceBannerPosition _ironSourceBannerPosition = SCIronSourceBannerPosition::BOTTOM;
    int IronSourceBannerSizeX = 320;
    int IronSourceBannerSizeY = 50;
};

} // namespace Quillon::Common
