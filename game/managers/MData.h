#pragma once

#include "common/modules/CVibrationsManager.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {

// Loads the player data from the preference store into CData, gives a new player the
// starting values, and stores every change.
class MData : public Engine::Component {
public:
    void OnEnable() override;
    // The contract goes with its manager: a later object never finds it.
    void OnDestroy() override {
        if (_data) _data->Dispose();
    }
    void OnDisable() override { _lifetimeDisposables.Clear(); }

private:
    Engine::Awaitable<> StartUp();
    Engine::Awaitable<> BindSaving();
    void Load();
    void SaveSkinItems();

    std::shared_ptr<CData> _data;
    std::shared_ptr<CConfig> _config;
    std::shared_ptr<CCollection> _collection;
    std::shared_ptr<Quillon::Common::CVibrationsManager> _vibrations;
    Engine::SubscriptionBag _lifetimeDisposables;
};

} // namespace Vellum::HyperCasualTemplate::Managers
