#pragma once

#include "common/modules/CNetworkManager.h"
#include "common/modules/NetworkConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/reactive/Disposable.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillon::Common {

// Finds out on request whether the internet can be reached by fetching a known page, and
// publishes the answer on CNetworkManager. A failed check repeats itself after a delay.
class NetworkManager : public Engine::Component {
public:
    using InternetStatus = Quillon::Common::InternetStatus;
    enum class ConnectionAttemptState { None = 0, Wait = 1, Success = 2, Error = 3 };

    void OnEnable() override;
    void OnDisable() override;

    void OnCheckInternetConnection();

    InternetStatus State() const { return _state.Value(); }
    ConnectionAttemptState LastAttemptState() const { return _lastAttemptState; }
    // Uses these pages instead of the authored file (tests, tools).
    void SetConfig(NetworkConfig config) { _loadedConfig = std::move(config); }

    static void Describe(Engine::TypeBuilder<NetworkManager>& t);

    // Editor-set.
    double _timeout = 0;
    double _autoCheckDelay = 10;
    bool _stateAlwaysConnected = false;
    bool _wwwForChinese = false;
    std::string _config = "configs/NetworkConfig.json";

private:
    Engine::Routine CheckRoutine(double limit);
    Engine::Routine RequestRoutine(std::string url, double limit);
    Engine::Routine RepeatRoutine();
    const NetworkConfig& Config();
    void StopAll();

    ConnectionAttemptState _lastAttemptState = ConnectionAttemptState::None;
    Engine::RoutineHandle _checkRoutine;
    Engine::RoutineHandle _requestRoutine;
    Engine::RoutineHandle _repeatRoutine;
    Engine::ObservableValue<InternetStatus> _state{InternetStatus::None};
    std::shared_ptr<CNetworkManager> _contract;
    std::optional<NetworkConfig> _loadedConfig;
    Engine::SubscriptionBag _disposables;
};

} // namespace Quillon::Common
