/*
 * Turns check requests from the contract into timed web fetches and mirrors the outcome back to
 * the contract's status. CheckRoutine drives one check: it starts RequestRoutine, polls
 * _lastAttemptState once a frame and sets the final state. A failure hands over to RepeatRoutine,
 * which waits and starts the next check, so checking goes on until one succeeds or the component
 * is disabled.
 */
#include "common/modules/NetworkManager.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Time.h"
#include "engine/data/ConfigAsset.h"
#include "engine/platform/Devices.h"
#include "messaging/VellumLog.h"

namespace Quillon::Common {

using Vellum::Utils::VellumLog;

void NetworkManager::OnEnable() {
    _contract = ContractExtension::Get<CNetworkManager>(this, "");
    _disposables.Add(_contract->UpdateConnectionStatus.Subscribe([this] { OnCheckInternetConnection(); }));
    _disposables.Add(_state.Subscribe([this](InternetStatus s) { _contract->InternetStatus.SetValue(s); }));
    _state.SetValue(InternetStatus::None);
    // The registration sits in the same bag as the subscriptions, so OnDisable drops it with them.
    if (!Modules::All().Resolve<CNetworkManager>()) _disposables.Add(Modules::All().Register(_contract));
}

void NetworkManager::OnDisable() {
    StopAll();
    _disposables.Clear();
}

const NetworkConfig& NetworkManager::Config() {
    if (!_loadedConfig) _loadedConfig = Engine::ConfigAsset<NetworkConfig>::Load(_config);
    return *_loadedConfig;
}

void NetworkManager::StopAll() {
    _checkRoutine.Stop();
    _requestRoutine.Stop(); // ends the request it awaits
    _repeatRoutine.Stop();
}

void NetworkManager::OnCheckInternetConnection() {
    if (_stateAlwaysConnected) {
        VellumLog::LogWarning("[MNetwork]: Connection state always is CONNECTED!!!");
        _state.SetValue(InternetStatus::Connected);
        return;
    }
    // A new request replaces a running check and cancels a pending repeat, so two checks never
    // write _lastAttemptState at once.
    StopAll();
    _checkRoutine = StartRoutine(CheckRoutine(_timeout));
}

Engine::Routine NetworkManager::CheckRoutine(double limit) {
    double elapsed = 0;
    _lastAttemptState = ConnectionAttemptState::None;
    const std::string url = _wwwForChinese ? Config().alternativeTestUrl : Config().testUrl;
    while (elapsed < limit) {
        // Each retry gets only the time left: with a limit of 5, a request that fails at 2 seconds
        // is followed by one limited to 3.
        if (_lastAttemptState == ConnectionAttemptState::Success) break;
        // A failed request is tried again on the next frame.
        if (_lastAttemptState == ConnectionAttemptState::None ||
            _lastAttemptState == ConnectionAttemptState::Error)
            _requestRoutine = StartRoutine(RequestRoutine(url, limit - elapsed));
        co_await Engine::Wait::NextFrame();
        elapsed += Engine::Time::DeltaTime();
    }
    // Judged by the attempt and not by the clock, so a success that lands in the last frame still
    // counts. A limit of 0 skips the loop and ends as NotReachable.
    const bool ok = _lastAttemptState == ConnectionAttemptState::Success;
    _state.SetValue(ok ? InternetStatus::Connected : InternetStatus::NotReachable);
    _requestRoutine.Stop();
    if (!ok) _repeatRoutine = StartRoutine(RepeatRoutine());
}

Engine::Routine NetworkManager::RequestRoutine(std::string url, double limit) {
    // Set before the await: while it reads Wait, the polling loop starts no second request.
    _lastAttemptState = ConnectionAttemptState::Wait;
    // The web request refuses what is not an https (or http) address without sending anything.
    const Engine::WebResponse response = co_await Engine::Devices::WebRequest().GetAsync(url, limit);
    _lastAttemptState = response.Ok() ? ConnectionAttemptState::Success : ConnectionAttemptState::Error;
}

Engine::Routine NetworkManager::RepeatRoutine() {
    co_await Engine::Wait::Seconds(_autoCheckDelay);
    // This routine is over; the new check must not stop it mid-step.
    _repeatRoutine = {};
    OnCheckInternetConnection();
}

} // namespace Quillon::Common
