/*
 * Fills the health-bar panel from the current level when the panel registers. Names go to the
 * registering panel, health to the panel published in CGame. OnSystemEnable must have resolved
 * _game by then, as it is used unchecked.
 */
#include "game/fight/SBarPanel.h"

#include "common/App.h"
#include "game/managers/CGame.h"
#include "messaging/LogText.h"
#include "messaging/VellumLog.h"

namespace Vellum::HyperCasualTemplate::Systems {

Engine::Awaitable<> SBarPanel::OnSystemEnable() {
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
}

void SBarPanel::OnInfoRegistered(Infos::BarPanelInfo* info) {
    const Infos::LevelInfo* level = _game->CurrentLevel.Value().Get();
    if (!level) {
        Vellum::Utils::VellumLog::LogError("[SBarPanel] The bar panel was shown with no level in place");
        return;
    }
    if (auto* label = info->playerName.Get()) label->SetText(level->playerName);
    if (auto* label = info->enemyName.Get()) label->SetText(level->enemyName);
    // The health labels of the published panel, which is this one in the game scene.
    Infos::BarPanelInfo* panel = _game->BarPanel.Value().Get();
    // With no panel published, the registering one takes the health labels too.
    if (!panel) panel = info;
    if (auto* label = panel->hpNumsPlayer.Get())
        label->SetText(Vellum::Utils::Format("{0}/{0}", level->hpNumsPlayer));
    if (auto* label = panel->hpNumsEnemy.Get())
        label->SetText(Vellum::Utils::Format("{0}/{0}", level->hpNumsEnemy));
}

void SBarPanel::OnInfoRegistered(Infos::LevelInfo*) {}

} // namespace Vellum::HyperCasualTemplate::Systems
