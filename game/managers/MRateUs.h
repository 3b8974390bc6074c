#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CRateUs.h"
#include "gui/CGUI.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {

// Asks the player to rate the game every CoreConfig.rateUsFrequency won levels.
class MRateUs : public Engine::Component {
public:
    void OnEnable() override;
    // The contract goes with its manager: a later object never finds it.
    void OnDestroy() override {
        if (_rateUs) _rateUs->Dispose();
    }
    void OnDisable() override { _lifetimeDisposables.Clear(); }

    void RateUs();
    void CheckForRateUs();

private:
    Engine::Awaitable<> StartUp();

    std::shared_ptr<CRateUs> _rateUs;
    std::shared_ptr<CData> _data;
    std::shared_ptr<CConfig> _config;
    std::shared_ptr<::Vellum::Gui::CGUI> _gui;
    Engine::SubscriptionBag _lifetimeDisposables;
};

} // namespace Vellum::HyperCasualTemplate::Managers
