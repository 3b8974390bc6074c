#pragma once

#include "common/modules/COfflineBonusX.h"
#include "common/modules/OfflineBonusConfig.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillon::Common {

// Computes a reward for the time the player stayed away, measured on the uptime clock. It
// stores nothing: keeping the last play time and paying are the caller's business.
class OfflineBonusX : public Engine::Component {
public:
    static constexpr double HoursInDay = 24.0;
    static constexpr double SecondsInHour = 3600.0;

    void OnEnable() override;
    void OnDisable() override { _disposables.Clear(); }

    float GetPassedSeconds(float lastPlayTime);
    void GenerateOfflineBonus(const COfflineBonusX::Request& request);
    void GenerateOfflineBonusDouble(const COfflineBonusX::RequestDouble& request);

    void SetConfig(OfflineBonusConfig config) { _loadedConfig = config; }
    static void Describe(Engine::TypeBuilder<OfflineBonusX>& t);

    // Editor-set.
    std::string _config = "configs/OfflineBonusConfig.json";

private:
    const OfflineBonusConfig& Config();

    std::shared_ptr<COfflineBonusX> _contract;
    std::optional<OfflineBonusConfig> _loadedConfig;
    Engine::SubscriptionBag _disposables;
    Engine::Subscription _registration;
};

} // namespace Quillon::Common
