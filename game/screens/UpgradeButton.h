#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"

#include <memory>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Gui {

// Sells the levels of one upgrade for money: the level held, the next level's price, and a
// max marker once every level is bought. Clickable only while the player can pay.
class UpgradeButton : public Engine::Component {
public:
    // Sells upgrade `id` of the upgrades config from now on.
    Engine::Awaitable<> Init(int id);
    void OnBuy();
    void UpdateView();
    void OnMoneyChanged(int currentMoney);
    void OnDisable() override { _currentDisposable.Clear(); }

    bool IsMax() const { return _max; }

    static void Describe(Engine::TypeBuilder<UpgradeButton>& t);

    // Editor-set.
    Engine::Ref<Engine::Button> buyButton;
    Engine::Ref<Engine::GameObject> maxButton;
    Engine::Ref<Engine::Text> price;
    Engine::Ref<Engine::Text> levelLabel;

private:
    static Engine::Awaitable<> Start(UpgradeButton* self, int id);
    int Level() const;
    void Buy();

    int _id = 0;
    std::vector<int> _prices;
    bool _max = false;
    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CConfig> _config;
    Engine::SubscriptionBag _currentDisposable;
};

} // namespace Vellum::HyperCasualTemplate::Gui
