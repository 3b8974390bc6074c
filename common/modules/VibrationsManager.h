#pragma once

#include "common/modules/CVibrationsManager.h"
#include "common/modules/VibrationsConfig.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillon::Common {

// Plays short pulses on the device's vibrator by vibration id, honouring the player's setting,
// never two pulses closer than MinimumGap seconds of game time. Publishes CVibrationsManager.
class VibrationsManager : public Engine::Component {
public:
    static constexpr double MinimumGap = 0.011;
    static constexpr double PulseSeconds = 0.010;
    // Amplitude 10 on the device's 1..255 scale.
    static constexpr float PulseAmplitude = 10.0f / 255.0f;

    void OnEnable() override;
    void OnDisable() override;

    void PlayVibration(int vibrationId);
    void PlayVibrate();

    // Uses this table instead of the authored file (tests, tools).
    void SetConfig(VibrationsConfig config) { _loadedConfig = std::move(config); }

    static void Describe(Engine::TypeBuilder<VibrationsManager>& t);

    // Editor-set.
    std::string _config = "configs/VibrationsConfig.json";
    bool _enableLog = false;

private:
    const VibrationsConfig& Config();

    std::shared_ptr<CVibrationsManager> _contract;
    Engine::SubscriptionBag _disposables;
    // The contract stays registered for the whole run (start-up waits for it once).
    Engine::Subscription _registration;
    std::optional<VibrationsConfig> _loadedConfig;
    // Before any pulse: far enough in the past that the first request of the run (even at game
    // time 0) pulses.
    double _lastVibrationStartTime = -1.0;
};

} // namespace Quillon::Common
