/*
 * Plays haptics when the contract's signals ask for it. PlayVibration takes an id that must exist
 * in the config and is limited by the time since the previous request, while PlayVibrate triggers
 * the device's plain vibration without an id or that limit. Both check the contract's settings
 * first and skip the device call where haptics are unsupported.
 */
#include "common/modules/VibrationsManager.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "engine/core/Time.h"
#include "engine/data/ConfigAsset.h"
#include "engine/platform/Devices.h"
#include "messaging/VellumLog.h"

#include <algorithm>

namespace Quillon::Common {

using Vellum::Utils::VellumLog;

const VibrationInfo* VibrationsConfig::Find(int id) const {
    auto it = std::find_if(Vibrations.begin(), Vibrations.end(), [id](const auto& v) { return v.id == id; });
    // The pointer refers into the Vibrations vector, so it is good only until that vector changes.
    // With duplicate ids the first entry wins.
    return it == Vibrations.end() ? nullptr : &*it;
}

void VibrationsManager::OnEnable() {
    _contract = ContractExtension::Get<CVibrationsManager>(this, "");
    _contract->VibrationsEnabled.SetValue(true);
    _disposables.Add(_contract->PlayVibration.Subscribe([this](int id) { PlayVibration(id); }));
    _disposables.Add(_contract->PlayVibrate.Subscribe([this] { PlayVibrate(); }));
    if (!Modules::All().Resolve<CVibrationsManager>()) _registration = Modules::All().Register(_contract);
}

void VibrationsManager::OnDisable() {
    _disposables.Clear();
}

const VibrationsConfig& VibrationsManager::Config() {
    // Loaded at first use and then kept; a table given through SetConfig beforehand means the file
    // is not read.
    if (!_loadedConfig) _loadedConfig = Engine::ConfigAsset<VibrationsConfig>::Load(_config);
    return *_loadedConfig;
}

void VibrationsManager::PlayVibration(int vibrationId) {
    // The contract is null until the first OnEnable, so earlier direct calls do nothing.
    if (!_contract || !_contract->CanVibrate.Value() || !_contract->VibrationsEnabled.Value()) return;
    // The id is only checked for existence; every known id gives the same pulse. An unknown one
    // returns before the time is recorded, so it does not hold back a valid request that follows.
    if (!Config().Find(vibrationId)) {
        VellumLog::LogWarningFormat("There is no config data for #id = {0}# vibration.",
                                    std::to_string(vibrationId));
        return;
    }
    const double now = Engine::Time::GameTime();
    // After a pulse at 1.000, requests at 1.008 and 1.016 both stay silent: the second is 0.016
    // after the pulse but only 0.008 after the request before it.
    if (now - _lastVibrationStartTime > MinimumGap) {
        auto& haptics = Engine::Devices::Haptics();
        if (haptics.IsSupported()) haptics.Pulse(PulseSeconds, PulseAmplitude);
    }
    // Also when nothing played, so a steady stream of close requests stays silent.
    _lastVibrationStartTime = now;
    if (_enableLog) VellumLog::LogFormat("Played #id = {0}# vibration clip.", std::to_string(vibrationId));
}

void VibrationsManager::PlayVibrate() {
    if (!_contract || !_contract->VibrationsEnabled.Value()) return;
    auto& haptics = Engine::Devices::Haptics();
    if (haptics.IsSupported()) haptics.Vibrate();
    if (_enableLog) VellumLog::Log("Played \"vibrate\" clip.");
}

} // namespace Quillon::Common
