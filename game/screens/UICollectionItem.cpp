/*
 * Drives one skin tile from the player data. Init waits for the data, follows the selected skin,
 * copies the stored unlock into IsUnlocked and lets that value drive the lock view and the click
 * binding. Unlock later just changes IsUnlocked, so the same subscription updates the tile. The
 * subscriptions sit in _lifetime, which OnDestroy clears.
 */
#include "game/screens/UICollectionItem.h"

#include "common/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "game/managers/CData.h"

namespace Vellum::HyperCasualTemplate::Gui {

Engine::Awaitable<> UICollectionItem::Init(int id, Engine::Sprite previewSprite,
                                           std::function<void()> onClick) {
    _id = id;
    Engine::Ref<UICollectionItem> self(this);
    auto data = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CData>();
    // The tile may have been destroyed during the wait, so no member is touched before this check.
    if (!self) co_return;
    _lifetime.Add(data->SelectedSkinId.Subscribe([this](int selected) {
        if (auto* view = selectedView.Get()) view->SetActive(selected == _id);
    }));
    const auto& stored = *data->SkinItemsData;
    // An id outside the stored list counts as locked. The value is set before the subscription
    // below, so its first call shows the stored state.
    IsUnlocked.SetValue(id >= 0 && static_cast<std::size_t>(id) < stored.Count() &&
                        stored[static_cast<std::size_t>(id)].IsUnlocked);
    _lifetime.Add(IsUnlocked.Subscribe([this, onClick = std::move(onClick)](bool unlocked) {
        if (auto* view = lockedView.Get()) view->SetActive(!unlocked);
        // A locked tile takes no taps; from its unlock on, every tap selects it.
        if (!unlocked || _clickBound) return;
        if (auto* b = button.Get()) {
            _clickBound = true;
            // A tap only calls the handler; the selected mark changes when SelectedSkinId does.
            _lifetime.Add(b->OnClick().Subscribe([onClick] {
                if (onClick) onClick();
            }));
        }
    }));
    if (auto* image = preview.Get(); image && !previewSprite.path.empty()) image->SetSprite(previewSprite);
}

void UICollectionItem::Unlock() {
    if (unlockFXPrefab) Engine::Instantiate(unlockFXPrefab, &GetGameObject());
    IsUnlocked.SetValue(true);
}

Engine::Awaitable<> UICollectionItem::SetRandomBorder(float duration) {
    // A copy of the reference, so nothing after the wait reads this tile, which may be gone by
    // then.
    Engine::Ref<Engine::Image> border = searchBorder;
    if (auto* image = border.Get()) image->SetColor(Engine::Color(1, 1, 1, 1));
    co_await Engine::Wait::Seconds(duration);
    if (auto* image = border.Get()) image->SetColor(Engine::Color(1, 1, 1, 0));
}

void UICollectionItem::Describe(Engine::TypeBuilder<UICollectionItem>& t) {
    t.Field("button", &UICollectionItem::button)
        .Field("searchBorder", &UICollectionItem::searchBorder)
        .Field("selectedView", &UICollectionItem::selectedView)
        .Field("lockedView", &UICollectionItem::lockedView)
        .Field("preview", &UICollectionItem::preview)
        .Field("unlockFXPrefab", &UICollectionItem::unlockFXPrefab);
}

} // namespace Vellum::HyperCasualTemplate::Gui
