#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

namespace Quillon::Common {

enum class InternetStatus { None = 0, Connected = 1, NotReachable = 2 };

// The network module's contract: run a check on request; the result of the last finished one.
class CNetworkManager : public Contract<CNetworkManager> {
public:
    CONTRACT_INPUT("Run a connectivity check now")
    Engine::Signal<> UpdateConnectionStatus;
    CONTRACT_OUTPUT("The manager's status: None until a check finished. Only the manager sets it")
    Engine::ObservableValue<InternetStatus> InternetStatus{InternetStatus::None};
};

} // namespace Quillon::Common
