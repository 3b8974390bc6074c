/*
 * Takes the player from the lobby into a fight. The play button raises the search overlay and
 * starts a routine that waits, fires the start of gameplay, and drops the overlay a second later.
 * The collection button opens its screen through the GUI manager. The overlay has two parts, the
 * search view and an invitation, which are switched in opposite directions when a search begins.
 */
#include "game/screens/LobbyScreen.h"

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/managers/CGame.h"
#include "game/managers/CSound.h"
#include "game/managers/GameScreens.h"
#include "game/screens/ClickFeedback.h"
#include "game/screens/TopPanel.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;

void LobbyScreen::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> LobbyScreen::Setup(LobbyScreen* self) {
    co_await App::Common().ResolveAsync<Managers::CGame>();
    auto gui = co_await Modules::All().ResolveAsync<Vellum::Gui::CGUI>();
    co_await App::Common().ResolveAsync<Managers::CSound>();
    co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
    if (auto* searching = self->Searching()) {
        // Puts the overlay back to its resting state, because hiding it after a search does not
        // bring the invitation back.
        if (auto* invite = searching->enemySearching.Get()) invite->SetActive(true);
        searching->HideScreen();
    }
    if (auto* button = self->collectionButton.Get())
        self->ButtonBindings().Add(button->OnClick().Subscribe([gui] {
            if (auto* manager = gui->GuiManager.Value())
                Managers::GameScreens::Show(*manager, Managers::Screen::CollectionScreen,
                                            Vellum::Gui::DisplayMode::DialogHideScreen);
            RaiseClickFeedback();
        }));
    if (auto* button = self->playBtn.Get())
        self->ButtonBindings().Add(button->ClickStream().First().Subscribe([self](const Engine::Unit&) {
            // The overlay shows while the search waits (the play button's own binding).
            if (auto* searching = self->Searching()) searching->ShowScreen();
            self->StartRoutine(self->Search());
        }));
}

// The lobby's own child wins over the shared instance, which is simply the overlay that woke last.
SearchingScreen* LobbyScreen::Searching() const {
    if (auto* own = GetGameObject().GetComponentInChildren<SearchingScreen>(true)) return own;
    return SearchingScreen::Instance();
}

// The overlay outlasts the start of gameplay by one second, so it is up for 4 or 5 seconds in all
// and covers the change to the fight. The top panel hidden here is shown again by the continue
// button of a result screen.
Engine::Routine LobbyScreen::Search() {
    // 3 or 4 whole seconds, from the game's seeded generator.
    co_await Engine::Wait::Seconds(static_cast<double>(Engine::Random::Range(3, 5)));
    TopPanel::SetShown(false);
    auto game = App::Common().Resolve<Managers::CGame>();
    auto vibrations = Modules::All().Resolve<Quillon::Common::CVibrationsManager>();
    auto sound = App::Common().Resolve<Managers::CSound>();
    if (game) game->StartGameplay.Execute();
    if (vibrations) vibrations->PlayVibration.Execute(0);
    if (sound) sound->PlaySound.Execute(Managers::SoundType::ButtonClick);
    co_await Engine::Wait::Seconds(1.0);
    if (auto* searching = Searching()) searching->HideScreen();
}

// The invitation is hidden first, so it is not seen beside the search view.
void SearchingScreen::ShowScreen() {
    if (auto* invite = enemySearching.Get()) invite->SetActive(false);
    if (auto* overlay = screen.Get()) overlay->SetActive(true);
}

void SearchingScreen::HideScreen() {
    if (auto* overlay = screen.Get()) overlay->SetActive(false);
}

void SearchingScreenTimer::Update() {
    // The cast drops the fraction, so 2.9 s reads 00:02. The text is written before the time is
    // advanced, so the first update after enabling shows 00:00.
    if (auto* text = timerText.Get()) text->SetText("00:0" + std::to_string(static_cast<int>(_time)));
    _time += static_cast<float>(Engine::Time::DeltaTime());
}

} // namespace Vellum::HyperCasualTemplate::Gui
