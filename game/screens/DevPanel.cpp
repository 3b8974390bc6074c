/*
 * Wires the developer panel and the F12 key that toggles it. The panel's setup coroutine first
 * awaits the game, data, config, quality, sound and vibration contracts and only then binds its
 * buttons, so a click handler finds them ready. Handlers change shared data first and then fire a
 * game command that acts on it. The key component polls each frame in developer runs; besides F12
 * it serves a one-time request, held in a static string, to open a named screen after start.
 */
#include "game/screens/DevPanel.h"

#include "graphics/ImageEffects.h"

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/display/Input.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Canvas.h"
#include "game/DeveloperMode.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/CSound.h"
#include "game/managers/GameScreens.h"
#include "game/managers/SaturatingMath.h"
#include "game/screens/ClickFeedback.h"
#include "game/screens/SettingsMenu.h"
#include "graphics/CQM.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

#include <string>
#include <utility>

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;
using Vellum::GameGraphics::Quality;

// Setup holds a raw pointer to the panel across its awaits, so it is tied to the panel's lifetime
// disposables instead of being left to run on its own.
void DevPanel::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> DevPanel::Setup(DevPanel* self) {
    auto game = co_await App::Common().ResolveAsync<Managers::CGame>();
    auto data = co_await App::Common().ResolveAsync<Managers::CData>();
    co_await App::Common().ResolveAsync<Managers::CConfig>();
    auto qm = co_await Modules::All().ResolveAsync<Vellum::GameGraphics::CQM>();
    // Like every button of the game, these click and buzz.
    co_await App::Common().ResolveAsync<Managers::CSound>();
    co_await Modules::All().ResolveAsync<Quillon::Common::CVibrationsManager>();
    co_await Engine::Wait::NextFrame();
    if (auto* canvas = self->GetCanvas())
        canvas->SetAdditionalShaderChannels(Engine::ShaderChannels::TexCoord1 |
                                            Engine::ShaderChannels::TexCoord2 |
                                            Engine::ShaderChannels::TexCoord3);
    auto& bindings = self->ButtonBindings();
    // An unset button is skipped, so a panel authored without one of them still works. The
    // feedback is raised before the action because an action may close the panel or quit the game.
    auto bind = [&bindings](const Engine::Ref<Engine::Button>& button, std::function<void()> action) {
        if (auto* b = button.Get())
            bindings.Add(b->OnClick().Subscribe([action = std::move(action)] {
                RaiseClickFeedback();
                action();
            }));
    };
    // The manager is read from the contract at each call, not captured, as its value may be null.
    // The label keeps its text when either the label or the manager is absent.
    auto showQuality = [self, qm] {
        auto* manager = qm->QualityManager.Value();
        if (auto* text = self->qualityText.Get(); text && manager)
            text->SetText(std::string(GameGraphics::QualityName(manager->GetQuality())));
    };
    bind(self->closeButton, [self] { self->Close(); });
    // The level template is chosen anew for the new number.
    bind(self->previousLevelButton, [data, game] {
        // The number is written before the restart is fired, so the restart already works with the
        // new level.
        data->CurrentLevelNumber.SetValue(data->CurrentLevelNumber.Value() - 1);
        game->RestartLevel.Execute(true);
    });
    bind(self->nextLevelButton, [data, game] {
        data->CurrentLevelNumber.SetValue(data->CurrentLevelNumber.Value() + 1);
        game->RestartLevel.Execute(true);
    });
    // Each click adds 500 through a saturating add, so repeated clicks stop at the limit of the
    // type instead of wrapping round.
    bind(self->addMoneyButton,
         [data] { data->Money.SetValue(Managers::SaturatingAdd(data->Money.Value(), kAddedMoney)); });
    // The reset is fired before the quit is requested, so its subscribers get the command while
    // the game is still running.
    bind(self->resetButton, [data] {
        data->ResetData.Execute();
        Engine::Application::Quit();
    });
    bind(self->qualityButton, [qm, showQuality] {
        auto* manager = qm->QualityManager.Value();
        if (!manager) return;
        // Steps to the next quality and wraps after the last: from Ultra the sum equals the
        // divisor, so the remainder is 0. This relies on the values running without gaps from 0 up
        // to Ultra.
        const int next =
            (static_cast<int>(manager->GetQuality()) + 1) % (static_cast<int>(Quality::Ultra) + 1);
        manager->SetQuality(static_cast<Quality>(next));
        showQuality();
    });
    // Fills the label once at opening; after that only the quality button refreshes it.
    showQuality();
}

// Uses the lookup that does not wait, so a call made before the GUI is up simply does nothing.
void DebugPanelOptions::CloseDebugPanel() {
    auto gui = Modules::All().Resolve<Vellum::Gui::CGUI>();
    if (!gui || !gui->GuiManager.Value()) return;
    gui->GuiManager.Value()->Close<DevPanel>();
}

void DebugPanelOptions::ErasePreferences() {
    auto& store = Engine::Preferences::Store();
    // Save follows the delete so that the erasure itself is written to the store.
    store.DeleteAll();
    store.Save();
}

// Update calls this every frame while a name is pending. The early returns leave the name in
// place, so the request is tried again on the next frame.
void DevPanelKey::OpenNamedScreen() {
    auto gui = Modules::All().Resolve<Vellum::Gui::CGUI>();
    auto* manager = gui ? gui->GuiManager.Value() : nullptr;
    if (!manager || !App::Common().Resolve<Managers::CGame>()) return;
    // Once the game is up: the hand-over to the lobby and its fade take under 2.5 s.
    const double now = Engine::Time::UnscaledTime();
    // A negative value means the wait has not begun. If the game is first found at 10.0 s, the
    // screen opens on the first frame at or after 12.5 s. Unscaled time keeps the wait independent
    // of the game's time scale.
    if (_lobbySince < 0) _lobbySince = now;
    if (now - _lobbySince < 2.5) return;
    // Taking the name also empties it, so the request is handled once, even when the name turns
    // out to be unknown and only a warning is logged.
    const std::string name = std::exchange(OpenOnStart(), std::string());
    using Vellum::Gui::DisplayMode;
    if (name == "CollectionScreen")
        Managers::GameScreens::Show(*manager, Managers::Screen::CollectionScreen,
                                    DisplayMode::DialogHideScreen);
    else if (name == "RateUsScreen")
        Managers::GameScreens::Show(*manager, Managers::Screen::RateUsScreen, DisplayMode::DialogHideScreen);
    else if (name == "CheatsScreen")
        Managers::GameScreens::Show(*manager, Managers::Screen::CheatsScreen, DisplayMode::Persistent);
    else if (name == "SettingsMenu")
        manager->Show<SettingsMenu>(DisplayMode::Persistent);
    else if (name == "DevPanel")
        manager->Show<DevPanel>(DisplayMode::DialogAddFront);
    else
        Engine::Debug::LogWarning("[DevPanelKey] No screen \"" + name + "\" to open");
}

void DevPanelKey::Update() {
    if (!DeveloperMode::Enabled()) return;
    // The screenshot tool (Return saves the screen, Space pauses) would take keys the game
    // uses, so it is loaded in developer runs only.
    if (!_toolsLoaded) {
        // Set before the lookup, so the component search runs once and not every frame.
        _toolsLoaded = true;
        if (!GetGameObject().GetComponent<::Screenshot>()) GetGameObject().AddComponent<::Screenshot>();
    }
    if (!OpenOnStart().empty()) OpenNamedScreen();
    if (!Engine::Input::GetKeyDown(Engine::Key::F12)) return;
    auto gui = Modules::All().Resolve<Vellum::Gui::CGUI>();
    auto* manager = gui ? gui->GuiManager.Value() : nullptr;
    if (!manager) return;
    // F12 acts on the manager's own state, so the toggle stays right when the panel was closed by
    // its button.
    if (manager->TryGet<DevPanel>())
        manager->Close<DevPanel>();
    else
        manager->Show<DevPanel>(Vellum::Gui::DisplayMode::DialogAddFront);
}

} // namespace Vellum::HyperCasualTemplate::Gui
