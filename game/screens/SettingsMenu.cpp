/*
 * Wires the settings panel to the player's stored choices. Init starts Setup, which waits for the
 * managers and then puts its subscriptions in ButtonBindings. Each switch is bound both ways: the
 * stored value moves the toggle, and the toggle's stream writes the value back.
 */
#include "game/screens/SettingsMenu.h"

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/core/GameObject.h"
#include "game/managers/CData.h"
#include "game/managers/CRateUs.h"
#include "game/managers/CSound.h"
#include "game/screens/ClickFeedback.h"

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;

void SettingsMenu::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> SettingsMenu::Setup(SettingsMenu* self) {
    auto data = co_await App::Common().ResolveAsync<Managers::CData>();
    // The result is dropped: this only holds the bindings back until CSound is there.
    co_await App::Common().ResolveAsync<Managers::CSound>();
    auto vibrations = co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
    auto rateUs = co_await App::Common().ResolveAsync<Managers::CRateUs>();
    auto& bindings = self->ButtonBindings();
    if (auto* button = self->settingsButton.Get())
        bindings.Add(button->OnClick().Subscribe([self] {
            if (auto* panel = self->settingsMenu.Get()) panel->SetActive(!panel->ActiveSelf());
            RaiseClickFeedback();
        }));
    // The lambdas keep these references and test them on each call, so a toggle that is gone is
    // skipped.
    Engine::Ref<Engine::Toggle> soundToggle = self->soundToggle, vibroToggle = self->vibroToggle;
    // Must come before the toggle's own stream is bound: it first puts the stored value on the
    // toggle, so the write-back below starts from that value and not from the authored state.
    // SetIsOnWithoutNotify keeps this from echoing back through the toggle's stream.
    bindings.Add(data->SoundEnabled.Subscribe([soundToggle](bool on) {
        if (auto* t = soundToggle.Get()) t->SetIsOnWithoutNotify(on);
    }));
    bindings.Add(vibrations->VibrationsEnabled.Subscribe([vibroToggle](bool on) {
        if (auto* t = vibroToggle.Get()) t->SetIsOnWithoutNotify(on);
    }));
    // A toggle's stream starts with its current state, so these run once now too; only a
    // change the player makes clicks and buzzes, not the menu's opening.
    if (auto* t = soundToggle.Get()) {
        bindings.Add(t->ValueStream().Subscribe([data](bool on) { data->SoundEnabled.SetValue(on); }));
        bindings.Add(t->ValueStream().Skip(1).Subscribe([](bool) { RaiseClickFeedback(); }));
    }
    if (auto* t = vibroToggle.Get()) {
        bindings.Add(t->ValueStream().Subscribe(
            [vibrations](bool on) { vibrations->VibrationsEnabled.SetValue(on); }));
        bindings.Add(t->ValueStream().Skip(1).Subscribe([](bool) { RaiseClickFeedback(); }));
    }
    if (auto* button = self->rateUsButton.Get())
        bindings.Add(button->OnClick().Subscribe([rateUs] {
            rateUs->RateUs.Execute();
            RaiseClickFeedback();
        }));
}

} // namespace Vellum::HyperCasualTemplate::Gui
