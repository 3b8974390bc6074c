/*
 * Tells the engine's type registry the text names of the module types, their enums and their
 * fields. Each Describe ties a text key to a member pointer, while RegisterModuleTypes ties whole
 * types to their dotted names. The compiler checks the pointers but not the strings, so renaming a
 * member or class leaves its text name as it was. A new field needs a line in its type's Describe,
 * and a new named type needs one in RegisterModuleTypes. App is the exception: its one field is
 * added during registration.
 */
#include "common/modules/ModuleTypes.h"

#include "common/App.h"
#include "common/modules/MInput.h"
#include "common/modules/NetworkManager.h"
#include "common/modules/OfflineBonusX.h"
#include "common/modules/SocialController.h"
#include "common/modules/VibrationsManager.h"
#include "engine/data/RecordField.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Quillon::Common {

// Described here but not given a name in RegisterModuleTypes; the same goes for
// GameAnalyticsPlatformSettings and PlatformTokenData.
void VibrationInfo::Describe(Engine::TypeBuilder<VibrationInfo>& t) {
    t.Field("id", &VibrationInfo::id).Field("name", &VibrationInfo::name);
}

void VibrationsConfig::Describe(Engine::TypeBuilder<VibrationsConfig>& t) {
    t.Field("Vibrations", &VibrationsConfig::Vibrations);
}

// The keys leave out the leading underscore of the members, so _config is found under "config".
// The other managers here follow the same rule.
void VibrationsManager::Describe(Engine::TypeBuilder<VibrationsManager>& t) {
    t.Field("config", &VibrationsManager::_config).Field("enableLog", &VibrationsManager::_enableLog);
}

void NetworkConfig::Describe(Engine::TypeBuilder<NetworkConfig>& t) {
    t.Field("testUrl", &NetworkConfig::testUrl)
        .Field("alternativeTestUrl", &NetworkConfig::alternativeTestUrl);
}

// Being a static member, Describe can take pointers to the class's own fields whatever their
// access, which a free function could not do for private ones.
void NetworkManager::Describe(Engine::TypeBuilder<NetworkManager>& t) {
    t.Field("timeout", &NetworkManager::_timeout)
        .Field("autoCheckDelay", &NetworkManager::_autoCheckDelay)
        .Field("stateAlwaysConnected", &NetworkManager::_stateAlwaysConnected)
        .Field("wwwForChinese", &NetworkManager::_wwwForChinese)
        .Field("config", &NetworkManager::_config);
}

// These members have no underscore, so key and member name are identical, as in the other plain
// records here.
void OfflineBonusConfig::Describe(Engine::TypeBuilder<OfflineBonusConfig>& t) {
    t.Field("maxWaitDays", &OfflineBonusConfig::maxWaitDays)
        .Field("limitMaxBonusAmount", &OfflineBonusConfig::limitMaxBonusAmount)
        .Field("maxBonusAmount", &OfflineBonusConfig::maxBonusAmount)
        .Field("secondsForGenerateBonus", &OfflineBonusConfig::secondsForGenerateBonus);
}

void OfflineBonusX::Describe(Engine::TypeBuilder<OfflineBonusX>& t) {
    t.Field("config", &OfflineBonusX::_config);
}

void GameAnalyticsPlatformSettings::Describe(Engine::TypeBuilder<GameAnalyticsPlatformSettings>& t) {
    t.Field("PlatformName", &GameAnalyticsPlatformSettings::PlatformName)
        .Field("GameKey", &GameAnalyticsPlatformSettings::GameKey)
        .Field("SecretKey", &GameAnalyticsPlatformSettings::SecretKey);
}

// Info1 to Info4 are four separate keys, not a list, so one more value would need its own member
// and its own line.
void PlatformTokenData::Describe(Engine::TypeBuilder<PlatformTokenData>& t) {
    t.Field("AppToken", &PlatformTokenData::AppToken)
        .Field("InAppToken", &PlatformTokenData::InAppToken)
        .Field("SecretId", &PlatformTokenData::SecretId)
        .Field("Info1", &PlatformTokenData::Info1)
        .Field("Info2", &PlatformTokenData::Info2)
        .Field("Info3", &PlatformTokenData::Info3)
        .Field("Info4", &PlatformTokenData::Info4);
}

// Keys equal the member names except for the three members with a leading underscore, which drop
// it and so begin in lower case. GameAnalyticsPlatformSettings is both a struct and a member of
// this class; the qualified pointer selects the member.
void SocialController::Describe(Engine::TypeBuilder<SocialController>& t) {
    t.Field("FacebookAppId", &SocialController::FacebookAppId)
        .Field("GameAnalyticsPlatformSettings", &SocialController::GameAnalyticsPlatformSettings)
        .Field("AdjustIosTokenData", &SocialController::AdjustIosTokenData)
        .Field("AdjustAndroidTokenData", &SocialController::AdjustAndroidTokenData)
        .Field("AdjustDisableLogic", &SocialController::AdjustDisableLogic)
        .Field("adjustEnvironment", &SocialController::_adjustEnvironment)
        .Field("adjustLogLevel", &SocialController::_adjustLogLevel)
        .Field("AppMetricaApiKey", &SocialController::AppMetricaApiKey)
        .Field("DevToDevAndroidKey", &SocialController::DevToDevAndroidKey)
        .Field("DevToDevAndroidSecret", &SocialController::DevToDevAndroidSecret)
        .Field("DevToDevIOSKey", &SocialController::DevToDevIOSKey)
        .Field("DevToDevIOSSecret", &SocialController::DevToDevIOSSecret)
        .Field("DevToDevIsLogEnabled", &SocialController::DevToDevIsLogEnabled)
        .Field("IronSourceIOSAppKey", &SocialController::IronSourceIOSAppKey)
        .Field("IronSourceAndroidAppKey", &SocialController::IronSourceAndroidAppKey)
        .Field("ironSourceBannerPosition", &SocialController::_ironSourceBannerPosition)
        .Field("IronSourceBannerSizeX", &SocialController::IronSourceBannerSizeX)
        .Field("IronSourceBannerSizeY", &SocialController::IronSourceBannerSizeY);
}

// Covers the editor-set fields only. Gesture state, anchors and subscriptions are left out because
// they are built up while the module runs. The axes keys are spelled with "Joystic" and the
// distance keys with "Joystick", exactly like their members, and a lookup by text has to use the
// same spelling.
void MInput::Describe(Engine::TypeBuilder<MInput>& t) {
    t.Field("inputImage", &MInput::_inputImage)
        .Field("dJoysticActiveAxes", &MInput::_dJoysticActiveAxes)
        .Field("dJoystickMinInputDistanceFromAnchor", &MInput::_dJoystickMinInputDistanceFromAnchor)
        .Field("dJoystickMaxInputDistanceFromAnchor", &MInput::_dJoystickMaxInputDistanceFromAnchor)
        .Field("anchorPointMaxDistance", &MInput::_anchorPointMaxDistance)
        .Field("useSmoothAnchorMovement", &MInput::_useSmoothAnchorMovement)
        .Field("anchorPointVelocity", &MInput::_anchorPointVelocity)
        .Field("sJoysticActiveAxes", &MInput::_sJoysticActiveAxes)
        .Field("sJoystickMinInputDistanceFromAnchor", &MInput::_sJoystickMinInputDistanceFromAnchor)
        .Field("sJoystickMaxInputDistanceFromAnchor", &MInput::_sJoystickMaxInputDistanceFromAnchor)
        .Field("usePresetAnchorPosition", &MInput::_usePresetAnchorPosition)
        .Field("presetAnchor", &MInput::_presetAnchor)
        .Field("inputRectTransform", &MInput::_inputRectTransform)
        .Field("horizontalSwipeSensitivity", &MInput::_horizontalSwipeSensitivity)
        .Field("verticalSwipeSensitivity", &MInput::_verticalSwipeSensitivity)
        .Field("secondHorizontalSwipeSensitivity", &MInput::_secondHorizontalSwipeSensitivity)
        .Field("secondVerticalSwipeSensitivity", &MInput::_secondVerticalSwipeSensitivity)
        .Field("swipeResetDistance", &MInput::_swipeResetDistance)
        .Field("timedTapTime", &MInput::_timedTapTime)
        .Field("timedTapDistance", &MInput::_timedTapDistance)
        .Field("pointerPositionTimeAgoTime", &MInput::_pointerPositionTimeAgoTime);
}

namespace {
// For types that need nothing added at the point of registration: the handle RegisterOnce returns
// is dropped. App needs that handle, so it calls RegisterOnce directly.
template <class T>
void Once(Engine::TypeRegistry& registry, const char* name) {
    registry.RegisterOnce<T>(name);
}
} // namespace

// Enums come first, then App, then the classes, with each config ahead of the manager that has a
// field for it.
void RegisterModuleTypes(Engine::TypeRegistry& registry) {
    // Pairs each enumerator with its text name, so a new axis choice needs an entry here as well
    // as in the enum. SwipeDirection is not listed, since only gesture state uses it and no
    // described field does.
    registry.RegisterOnce<MInput::ActiveAxes>("Quillon.Common.MInput.ActiveAxes",
                                              {{"OnlyX", MInput::ActiveAxes::OnlyX},
                                               {"OnlyY", MInput::ActiveAxes::OnlyY},
                                               {"BothXY", MInput::ActiveAxes::BothXY}});
    // A nested type's name includes its enclosing class, joined by dots instead of the C++ scope
    // operator.
    registry.RegisterOnce<SocialController::SCAdjustEnvironment>(
        "Quillon.Common.SocialController.SCAdjustEnvironment",
        {{"Sandbox", SocialController::SCAdjustEnvironment::Sandbox},
         {"Production", SocialController::SCAdjustEnvironment::Production}});
    registry.RegisterOnce<SocialController::SCAdjustLogLevel>(
        "Quillon.Common.SocialController.SCAdjustLogLevel",
        {{"Verbose", SocialController::SCAdjustLogLevel::Verbose},
         {"Debug", SocialController::SCAdjustLogLevel::Debug},
         {"Info", SocialController::SCAdjustLogLevel::Info},
         {"Warn", SocialController::SCAdjustLogLevel::Warn},
         {"Error", SocialController::SCAdjustLogLevel::Error},
         {"Assert", SocialController::SCAdjustLogLevel::Assert},
         {"Suppress", SocialController::SCAdjustLogLevel::Suppress}});
    registry.RegisterOnce<SocialController::SCIronSourceBannerPosition>(
        "Quillon.Common.SocialController.SCIronSourceBannerPosition",
        {{"TOP", SocialController::SCIronSourceBannerPosition::TOP},
         {"BOTTOM", SocialController::SCIronSourceBannerPosition::BOTTOM}});
    // The handle is tested before use, so the field is added only when this call returns one.
    if (auto t = registry.RegisterOnce<App>("Quillon.Common.App")) t->Field("systems", &App::_systems);
    Once<VibrationsConfig>(registry, "Quillon.Common.VibrationsConfig");
    Once<VibrationsManager>(registry, "Quillon.Common.VibrationsManager");
    Once<NetworkConfig>(registry, "Quillon.Common.NetworkConfig");
    Once<NetworkManager>(registry, "Quillon.Common.NetworkManager");
    Once<OfflineBonusConfig>(registry, "Quillon.Common.OfflineBonusConfig");
    Once<OfflineBonusX>(registry, "Quillon.Common.OfflineBonusX");
    Once<SocialController>(registry, "Quillon.Common.SocialController");
    Once<MInput>(registry, "Quillon.Common.MInput");
    // InputSurface has no Describe: it holds only signals, which are wired at run time, so its
    // name alone is registered.
    Once<InputSurface>(registry, "Quillon.Common.InputSurface");
}

} // namespace Quillon::Common
