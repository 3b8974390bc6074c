/*
 * Drives the win and fail screens through one setup coroutine. It resolves the contracts, hides
 * and disables the continue button, starts its delayed fade-in, lets the subclass fill in its
 * content and plays the result sound. The button is armed only when the fade completes, and its
 * first click sends the game on. IsWin selects the sound and the command, so a subclass supplies
 * little more than that answer.
 */
#include "game/screens/ResultScreens.h"

#include "ui_effects/PressAnimatedButton.h"

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/ui/UiTweens.h"
#include "game/managers/CConfig.h"
#include "game/managers/CGame.h"
#include "game/managers/CSound.h"
#include "game/screens/TopPanel.h"

#include <algorithm>
#include <string>

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;

void ResultScreen::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> ResultScreen::Setup(ResultScreen* self) {
    auto game = co_await App::Common().ResolveAsync<Managers::CGame>();
    auto config = co_await App::Common().ResolveAsync<Managers::CConfig>();
    std::shared_ptr<Managers::CSound> sound;
    std::shared_ptr<Quillon::Common::CVibrationsManager> vibrations;
    // Both branches end with the same two contracts and differ only in the order of waiting. The
    // click handler uses both without a null check, so neither wait may be dropped.
    if (self->IsWin()) {
        vibrations = co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
        sound = co_await App::Common().ResolveAsync<Managers::CSound>();
    } else {
        sound = co_await App::Common().ResolveAsync<Managers::CSound>();
        vibrations = co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
    }
    // Cleared on every setup, so ContinueArmed does not report the state of an earlier opening.
    self->_armed = false;
    auto* button = self->continueBtn.Get();
    auto* group = self->continueBtnCanvasGroup.Get();
    if (button) button->SetEnabled(false);
    if (group) group->SetAlpha(0.0f);
    const float delay =
        config->CoreConfig.Value() ? config->CoreConfig.Value()->continueButtonDelayTime : 0.0f;
    const bool win = self->IsWin();
    auto arm = [self, game, sound, vibrations, win] {
        auto* b = self->continueBtn.Get();
        if (!b) return;
        b->SetEnabled(true);
        self->_armed = true;
        // A special button clicks and buzzes by itself; it is not given the feedback twice.
        const bool ownFeedback = dynamic_cast<Vellum::UI::Tutorial::SpecialButton*>(b) != nullptr;
        // The click is subscribed only now, and First lets one through, so a double click cannot
        // load two levels.
        self->ButtonBindings().Add(b->ClickStream().First().Subscribe(
            [game, sound, vibrations, win, ownFeedback](const Engine::Unit&) {
                if (win)
                    game->LoadNextLevel.Execute();
                else
                    game->RestartLevel.Execute(false);
                if (!ownFeedback) {
                    vibrations->PlayVibration.Execute(0);
                    sound->PlaySound.Execute(Managers::SoundType::ButtonClick);
                }
                // Brings back the panel that the lobby's search routine hid before the fight.
                TopPanel::SetShown(true);
            }));
    };
    // The delay comes before the fade: with a delay of 2, the button accepts clicks after 2.3 s.
    // Without a canvas group there is nothing to fade, so it is armed at once and the delay is not
    // applied.
    if (group) {
        // Unscaled: the button comes even when the game's time scale is changed.
        self->LifetimeDisposables().Add(Engine::TweenAlpha(*group, 1.0f, 0.3f)
                                            .SetDelay(delay)
                                            .SetUnscaled()
                                            .OnComplete(arm)
                                            .AsSubscription());
    } else {
        arm();
    }
    self->Show();
    sound->PlaySound.Execute(win ? Managers::SoundType::LevelComplete : Managers::SoundType::LevelFailed);
}

// Any missing piece leaves the reward text as it was authored; the continue button works
// regardless.
void WinScreen::Show() {
    auto game = App::Common().Resolve<Managers::CGame>();
    auto config = App::Common().Resolve<Managers::CConfig>();
    auto* text = rewardText.Get();
    if (!game || !config || !config->CoreConfig.Value() || !text) return;
    const auto& rewards = config->CoreConfig.Value()->levelRewards;
    if (rewards.empty()) return;
    // The amount the game manager pays when continue is pressed.
    const int index = std::clamp(game->LvlNum.Value(), 0, static_cast<int>(rewards.size()) - 1);
    text->SetText("+" + std::to_string(rewards[static_cast<std::size_t>(index)]));
}

} // namespace Vellum::HyperCasualTemplate::Gui
