#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "gui/CGUI.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {

class CGame;

// Builds the skin items from the configuration and the stored unlocks, sells random skins
// and keeps the selected item in step with the player data.
class MCollection : public Engine::Component {
public:
    void OnEnable() override;
    // The contract goes with its manager: a later object never finds it.
    void OnDestroy() override {
        if (_collection) _collection->Dispose();
    }
    void OnDisable() override { _lifetimeDisposables.Clear(); }

    void InitSkins();
    // The page's next price, by the number of its unlocked items; 0 for a page that is not
    // configured.
    int GetPrice(int pageNum) const;
    void BuyRandomSkinItem(int pageNum);
    void OpenIfEnoughMoney();

private:
    Engine::Awaitable<> StartUp();

    std::shared_ptr<CConfig> _config;
    std::shared_ptr<CData> _data;
    std::shared_ptr<::Vellum::Gui::CGUI> _gui;
    std::shared_ptr<CGame> _game;
    std::shared_ptr<CCollection> _collection;
    Engine::SubscriptionBag _lifetimeDisposables;
};

} // namespace Vellum::HyperCasualTemplate::Managers
