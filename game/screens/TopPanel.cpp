/*
 * Keeps the money and level texts in step with the player data. Init starts Setup, which waits for
 * CData and CGame, then subscribes for the panel's lifetime; SetShown finds the panel by type, so
 * callers need no pointer to it.
 */
#include "game/screens/TopPanel.h"

#include "common/App.h"
#include "engine/core/GameObject.h"
#include "engine/data/LocalizationService.h"
#include "engine/ui/CanvasGroup.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;

void TopPanel::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> TopPanel::Setup(TopPanel* self) {
    auto data = co_await App::Common().ResolveAsync<Managers::CData>();
    co_await App::Common().ResolveAsync<Managers::CGame>();
    self->LifetimeDisposables().Add(data->Money.Subscribe([self](int money) {
        if (auto* text = self->moneyText.Get()) text->SetText(std::to_string(money));
    }));
    // The level the player is on, counted from 1.
    self->LifetimeDisposables().Add(data->CurrentLevelNumber.Subscribe([self](int level) {
        if (auto* text = self->levelText.Get())
            text->SetText(Engine::LocalizationService::Main().GetTranslation(LevelTerm) + std::to_string(level + 1));
    }));
}

// Does nothing without a panel or a CanvasGroup. The object itself is not deactivated here, so its
// texts go on following the data while it is invisible.
void TopPanel::SetShown(bool shown) {
    auto* panel = Engine::GameObject::FindObjectOfType<TopPanel>();
    if (!panel) return;
    if (auto* group = panel->GetGameObject().GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetInteractable(shown);
    }
}

} // namespace Vellum::HyperCasualTemplate::Gui
