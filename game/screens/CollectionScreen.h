#pragma once

#include "common/modules/CVibrationsManager.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Curve.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/PageScroller.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CSound.h"
#include "game/managers/GameScreens.h"
#include "gui/GuiController.h"

#include <memory>
#include <vector>

namespace Vellum::HyperCasualTemplate::Gui {

class UICollectionItem;

// The skin collection: snapping pages of tiles with a page indicator, the player's money,
// and a buy button with the current page's price. A purchase runs a short roulette over the
// page's locked tiles, then reveals, unlocks and selects the drawn skin.
class CollectionScreen : public Vellum::Gui::GuiController, public Managers::ICollectionScreen {
public:
    void Awake() override;
    void Init() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool OnAndroidBackButton() override;
    // Return buys; with nothing left to buy on the page, it closes.
    Engine::Selectable* MainButton() const override;

    // Jumps to page `id` after 0.1 s.
    void OpenPage(int id) override;
    int GetPrice(int pageNum) const;
    void UpdateBuyButton();
    UICollectionItem* GetItem(int id) const;

    // Whether the pages and tiles are built (they are, once, after the contracts came).
    bool Built() const { return _built; }
    bool RouletteRunning() const { return _roulette.IsRunning(); }
    const std::vector<std::vector<Engine::Ref<UICollectionItem>>>& Items() const { return _items; }

    static void Describe(Engine::TypeBuilder<CollectionScreen>& t);

    // Editor-set.
    Engine::TemplateRef pagePrefab;
    Engine::TemplateRef itemPrefab;
    Engine::TemplateRef pageTogglePrefab;
    Engine::Ref<Engine::PageScroller> scroll;
    Engine::Ref<Engine::GameObject> pagesParent;
    Engine::Ref<Engine::GameObject> paginationParent;
    Engine::Ref<Engine::GameObject> viewport;
    Engine::Ref<Engine::Text> moneyText;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> buyButton;
    Engine::Ref<Engine::Text> priceText;
    // Over 0-1 of the roulette's steps; a fifth of its value is each step's length in seconds.
    Engine::Curve winAnimationSpeedCurve = Engine::Curve::Constant(0, 1, 0.5f);

private:
    static Engine::Awaitable<> Create(CollectionScreen* self);
    static Engine::Awaitable<> Setup(CollectionScreen* self);
    static Engine::Awaitable<> OpenPageAfterDelay(CollectionScreen* self, int id);
    void OnSkinBought(const Managers::CollectionItemPtr& item);
    void OnSkinUnlocked(const Managers::CollectionItemPtr& item);
    void RevealBought();
    Engine::Routine Roulette();
    void ShowPageMarks(int page);
    bool PageHasLocked(int page) const;

    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CCollection> _collection;
    std::shared_ptr<Managers::CSound> _sound;
    std::shared_ptr<Quillon::Common::CVibrationsManager> _vibrations;
    std::vector<std::vector<Engine::Ref<UICollectionItem>>> _items;
    std::vector<Engine::Ref<Engine::GameObject>> _pageMarks;
    bool _built = false;
    // The bought skin while its roulette runs: revealed and stored even if the screen goes.
    Managers::CollectionItemPtr _pending;
    Engine::RoutineHandle _roulette;
    Engine::SubscriptionBag _creation;
};

} // namespace Vellum::HyperCasualTemplate::Gui
