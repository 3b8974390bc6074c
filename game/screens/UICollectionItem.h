#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/AssetRef.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <functional>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Gui {

// One skin's tile in the collection: its preview, whether it is locked, whether it is the
// selected skin, and the roulette's highlight. An unlocked tile selects its skin when tapped.
class UICollectionItem : public Engine::Component {
public:
    // Waits for the player data, then follows the selection and shows the stored unlock.
    Engine::Awaitable<> Init(int id, Engine::Sprite previewSprite, std::function<void()> onClick);
    // Plays the unlock effect on the tile and shows it unlocked.
    void Unlock();
    // The highlight on for `duration` seconds, then off.
    Engine::Awaitable<> SetRandomBorder(float duration);

    int Id() const { return _id; }
    // The tile's own shown state (the collection's may already be ahead during a roulette).
    Engine::ObservableValue<bool> IsUnlocked{false};

    void OnDestroy() override { _lifetime.Clear(); }

    static void Describe(Engine::TypeBuilder<UICollectionItem>& t);

    // Editor-set.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> searchBorder;
    Engine::Ref<Engine::GameObject> selectedView;
    Engine::Ref<Engine::GameObject> lockedView;
    Engine::Ref<Engine::Image> preview;
    Engine::TemplateRef unlockFXPrefab;

private:
    int _id = -1;
    bool _clickBound = false;
    Engine::SubscriptionBag _lifetime;
};

} // namespace Vellum::HyperCasualTemplate::Gui
