/*
 * Answers bonus requests from the contract with an amount worked out from uptime, a
 * caller-supplied rate and the config. Both generators take the absence from GetPassedSeconds,
 * apply the threshold, cap and rounding, and pass the result to the request's callback, with 0
 * when nothing is due. They differ in the type used for the amount.
 */
#include "common/modules/OfflineBonusX.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "engine/data/ConfigAsset.h"
#include "engine/platform/Devices.h"

#include <algorithm>
#include <cmath>

namespace Quillon::Common {

float COfflineBonusX::GetCurrentTime() {
    const double seconds =
        static_cast<double>(Engine::Devices::UptimeClock().MillisecondsSinceBoot()) / 1000.0;
    // For example, 2500 ms gives 2 and 3500 ms gives 4.
    return static_cast<float>(std::nearbyint(seconds)); // the default rounding mode: halves to even
}

void OfflineBonusX::OnEnable() {
    _contract = ContractExtension::Get<COfflineBonusX>(this, "");
    _disposables.Add(_contract->GenerateBonus.Subscribe([this](const auto& r) { GenerateOfflineBonus(r); }));
    _disposables.Add(
        _contract->GenerateBonusDouble.Subscribe([this](const auto& r) { GenerateOfflineBonusDouble(r); }));
    // Held apart from _disposables, so OnDisable ends the subscriptions but leaves the contract
    // registered.
    if (!Modules::All().Resolve<COfflineBonusX>()) _registration = Modules::All().Register(_contract);
}

const OfflineBonusConfig& OfflineBonusX::Config() {
    if (!_loadedConfig) _loadedConfig = Engine::ConfigAsset<OfflineBonusConfig>::Load(_config);
    return *_loadedConfig;
}

float OfflineBonusX::GetPassedSeconds(float lastPlayTime) {
    // Zero or negative means no usable last play time; the negated test also turns NaN into no
    // absence.
    if (!(lastPlayTime > 0)) return 0;
    // With the default 3 days this is 3 * 24 * 3600 = 259200 seconds. A negative setting is raised
    // to 0 below, because std::clamp needs its upper bound to be no less than its lower one.
    const float maxSeconds = static_cast<float>(Config().maxWaitDays * HoursInDay * SecondsInHour);
    // A reboot restarts the uptime clock: the difference is negative and counts as no absence.
    return std::clamp(COfflineBonusX::GetCurrentTime() - lastPlayTime, 0.0f, std::max(maxSeconds, 0.0f));
}

void OfflineBonusX::GenerateOfflineBonus(const COfflineBonusX::Request& request) {
    const auto& [lastPlayTime, rate, callback] = request;
    const float passed = GetPassedSeconds(lastPlayTime);
    float amount = 0;
    // Strictly greater: with the default 300, an absence of exactly 300 seconds pays nothing.
    if (passed > Config().secondsForGenerateBonus) {
        amount = passed * rate;
        // The cap comes before the rounding down, so 1000 seconds at rate 0.25 with a cap of 99.5
        // pays 99. A negative rate ends at 0.
        if (Config().limitMaxBonusAmount) amount = std::min(amount, Config().maxBonusAmount);
        amount = std::floor(std::max(amount, 0.0f));
    }
    if (callback) callback(amount);
}

void OfflineBonusX::GenerateOfflineBonusDouble(const COfflineBonusX::RequestDouble& request) {
    const auto& [lastPlayTime, rate, callback] = request;
    // The absence is still computed in float; only the multiplication by the rate and the steps
    // after it gain double precision.
    const double passed = GetPassedSeconds(lastPlayTime);
    double amount = 0;
    if (passed > Config().secondsForGenerateBonus) {
        amount = passed * rate;
        if (Config().limitMaxBonusAmount)
            amount = std::min(amount, static_cast<double>(Config().maxBonusAmount));
        amount = std::floor(std::max(amount, 0.0));
    }
    if (callback) callback(amount);
}

} // namespace Quillon::Common
