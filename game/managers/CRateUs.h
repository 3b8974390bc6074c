/*
 * Carries two requests for the rate-us dialog: one opens it outright, the other leaves the
 * decision to the level number.
 */
#pragma once

#include "common/Contract.h"
#include "engine/reactive/Signal.h"

namespace Vellum::HyperCasualTemplate::Managers {

// The rate-us manager's contract.
class CRateUs : public Quillon::Common::Contract<CRateUs> {
public:
    CONTRACT_INPUT("Open the rate-us dialog now")
    Engine::Signal<> RateUs;
    CONTRACT_INPUT("Open the rate-us dialog if the level number calls for it")
    Engine::Signal<> RateUsCheck;
};

} // namespace Vellum::HyperCasualTemplate::Managers
