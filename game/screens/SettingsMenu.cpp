#include "game/screens/SettingsMenu.h"

#include "common/App.h"
#include "engine/core/GameObject.h"
#include "game/managers/CData.h"
#include "game/managers/CRateUs.h"
#include "game/screens/ClickFeedback.h"

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;

void SettingsMenu::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> SettingsMenu::Setup(SettingsMenu* self) {
    auto data = co_await App::Common().ResolveAsync<Managers::CData>();
    auto sound = co_await App::Common().ResolveAsync<Managers::CSound>();
    auto vibrations = co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
    auto rateUs = co_await App::Common().ResolveAsync<Managers::CRateUs>();
    auto& bindings = self->ButtonBindings();
    if (auto* button = self->settingsButton.Get())
        bindings.Add(button->OnClick().Subscribe([self, sound, vibrations] {
            if (auto* panel = self->settingsMenu.Get()) panel->SetActive(!panel->ActiveSelf());
            ClickFeedback(vibrations, sound);
        }));
    Engine::Ref<Engine::Toggle> soundToggle = self->soundToggle, vibroToggle = self->vibroToggle;
    bindings.Add(data->SoundEnabled.Subscribe([soundToggle](bool on) {
        if (auto* t = soundToggle.Get()) t->SetIsOnWithoutNotify(on);
    }));
    bindings.Add(vibrations->VibrationsEnabled.Subscribe([vibroToggle](bool on) {
        if (auto* t = vibroToggle.Get()) t->SetIsOnWithoutNotify(on);
    }));
    // A toggle's stream starts with its current state, so these run once now too.
    if (auto* t = soundToggle.Get())
        bindings.Add(t->ValueStream().Subscribe([data, sound, vibrations](bool on) {
            data->SoundEnabled.SetValue(on);
            ClickFeedback(vibrations, sound);
        }));
    if (auto* t = vibroToggle.Get())
        bindings.Add(t->ValueStream().Subscribe([sound, vibrations](bool on) {
            vibrations->VibrationsEnabled.SetValue(on);
            ClickFeedback(vibrations, sound);
        }));
    if (auto* button = self->rateUsButton.Get())
        bindings.Add(button->OnClick().Subscribe([rateUs, sound, vibrations] {
            rateUs->RateUs.Execute();
            ClickFeedback(vibrations, sound);
        }));
}

} // namespace Vellum::HyperCasualTemplate::Gui
