#pragma once

#include "common/Contract.h"
#include "engine/reactive/Signal.h"

#include <functional>
#include <tuple>

namespace Quillon::Common {

// The offline-bonus module's contract. A request carries the last play time (seconds of the
// uptime clock, from GetCurrentTime), a rate per second and the callback that receives the
// whole amount.
class COfflineBonusX : public Contract<COfflineBonusX> {
public:
    using Request = std::tuple<float, float, std::function<void(float)>>;
    using RequestDouble = std::tuple<float, double, std::function<void(double)>>;

    CONTRACT_INPUT("Compute the bonus in single precision")
    Engine::Signal<Request> GenerateBonus;
    CONTRACT_INPUT("Compute the bonus with the rate and the amount in double precision")
    Engine::Signal<RequestDouble> GenerateBonusDouble;

    // The device's uptime clock in whole seconds (halves to the even neighbour).
    static float GetCurrentTime();
};

} // namespace Quillon::Common
