/*
 * Prepares the health-bar panel's references and offers resets that empty a bar and rewrite its
 * health label. Enabling first re-points the authored references at components on their own
 * objects, then waits for the shared game object. The resets read the current level's health
 * through that game object, so their labels depend on the wait having finished.
 */
#include "game/fight/BarPanelInfo.h"

#include "common/App.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiFieldTraits.h"
#include "game/managers/CGame.h"
#include "messaging/LogText.h"

namespace Vellum::HyperCasualTemplate::Infos {

namespace {
// The panel's labels and bars may be authored on any component of their objects.
template <class T>
void OnSameObject(Engine::Ref<T>& ref) {
    // A reference that points at nothing is left alone; otherwise it is replaced by what the
    // lookup on the same object returns.
    if (T* current = ref.Get()) ref = current->GetGameObject().template GetComponent<T>();
}

// Bar and label are handled independently, so a missing one does not stop the other. With a level
// health of 120 the label reads "0/120"; without a game or a current level its old text stays.
void ResetBar(Engine::Image* bar, Engine::Text* label, const Managers::CGame* game, bool player) {
    if (bar) bar->SetFillAmount(0);
    const LevelInfo* level = game ? game->CurrentLevel.Value().Get() : nullptr;
    if (label && level)
        label->SetText(Vellum::Utils::Format("0/{0}", player ? level->hpNumsPlayer : level->hpNumsEnemy));
}
} // namespace

Engine::Awaitable<> BarPanelInfo::OnInfoEnable() {
    OnSameObject(playerBarImage);
    OnSameObject(enemyBarImage);
    // The loop goes over pointers to the members, so the reassignment inside OnSameObject changes
    // the panel's own fields and not copies.
    for (auto* label : {&playerName, &enemyName, &playerDamage, &enemyDamage, &hpNumsPlayer, &hpNumsEnemy})
        OnSameObject(*label);
    _game = co_await Quillon::Common::App::Common().ResolveAsync<Managers::CGame>();
}

void BarPanelInfo::ResetBarPlayer() {
    ResetBar(playerBarImage.Get(), hpNumsPlayer.Get(), _game.get(), true);
}

void BarPanelInfo::ResetBarEnemy() {
    ResetBar(enemyBarImage.Get(), hpNumsEnemy.Get(), _game.get(), false);
}

void BarPanelInfo::Describe(Engine::TypeBuilder<BarPanelInfo>& t) {
    t.Field("playerBarImage", &BarPanelInfo::playerBarImage)
        .Field("enemyBarImage", &BarPanelInfo::enemyBarImage)
        .Field("playerName", &BarPanelInfo::playerName)
        .Field("enemyName", &BarPanelInfo::enemyName)
        .Field("playerDamage", &BarPanelInfo::playerDamage)
        .Field("enemyDamage", &BarPanelInfo::enemyDamage)
        .Field("hpNumsPlayer", &BarPanelInfo::hpNumsPlayer)
        .Field("hpNumsEnemy", &BarPanelInfo::hpNumsEnemy);
}

} // namespace Vellum::HyperCasualTemplate::Infos
