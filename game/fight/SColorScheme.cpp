/*
 * Hands the current colour scheme's id to an info when it registers, at once if the game manager
 * is already resolved and otherwise after awaiting it.
 */
#include "game/fight/SColorScheme.h"

#include "common/App.h"
#include "game/managers/CGame.h"

namespace Vellum::HyperCasualTemplate::Systems {

using Quillon::Common::App;

Engine::Awaitable<> SColorScheme::OnSystemEnable() {
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
}

void SColorScheme::OnInfoRegistered(Infos::ColorSchemeInfo* info) {
    if (_game) {
        info->SetColorScheme(_game->CurrentColorScheme.Value().id);
        return;
    }
    // Bound to the info: it is switched only while it is still there.
    SwitchWhenReady(Engine::Ref<Infos::ColorSchemeInfo>(info)).AddTo(info->LifetimeDisposables);
}

Engine::Awaitable<> SColorScheme::SwitchWhenReady(Engine::Ref<Infos::ColorSchemeInfo> info) {
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    // The info may have gone during the await, so the reference is looked up again before use.
    if (auto* live = info.Get()) live->SetColorScheme(_game->CurrentColorScheme.Value().id);
}

} // namespace Vellum::HyperCasualTemplate::Systems
