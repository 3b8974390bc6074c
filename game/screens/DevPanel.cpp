#include "game/screens/DevPanel.h"

#include "common/App.h"
#include "engine/core/Application.h"
#include "engine/core/Task.h"
#include "engine/display/Input.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Canvas.h"
#include "game/DeveloperMode.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/SaturatingMath.h"
#include "graphics/CQM.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;
using Vellum::GameGraphics::Quality;

void DevPanel::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> DevPanel::Setup(DevPanel* self) {
    auto game = co_await App::Common().ResolveAsync<Managers::CGame>();
    auto data = co_await App::Common().ResolveAsync<Managers::CData>();
    co_await App::Common().ResolveAsync<Managers::CConfig>();
    auto qm = co_await Modules::All().ResolveAsync<Vellum::GameGraphics::CQM>();
    co_await Engine::Wait::NextFrame();
    if (auto* canvas = self->GetCanvas())
        canvas->SetAdditionalShaderChannels(Engine::ShaderChannels::TexCoord1 | Engine::ShaderChannels::TexCoord2 |
                                            Engine::ShaderChannels::TexCoord3);
    auto& bindings = self->ButtonBindings();
    auto bind = [&bindings](const Engine::Ref<Engine::Button>& button, std::function<void()> action) {
        if (auto* b = button.Get()) bindings.Add(b->OnClick().Subscribe(std::move(action)));
    };
    auto showQuality = [self, qm] {
        auto* manager = qm->QualityManager.Value();
        if (auto* text = self->qualityText.Get(); text && manager)
            text->SetText(std::string(GameGraphics::QualityName(manager->GetQuality())));
    };
    bind(self->closeButton, [self] { self->Close(); });
    // The level template is chosen anew for the new number.
    bind(self->previousLevelButton, [data, game] {
        data->CurrentLevelNumber.SetValue(data->CurrentLevelNumber.Value() - 1);
        game->RestartLevel.Execute(true);
    });
    bind(self->nextLevelButton, [data, game] {
        data->CurrentLevelNumber.SetValue(data->CurrentLevelNumber.Value() + 1);
        game->RestartLevel.Execute(true);
    });
    bind(self->addMoneyButton,
         [data] { data->Money.SetValue(Managers::SaturatingAdd(data->Money.Value(), kAddedMoney)); });
    bind(self->resetButton, [data] {
        data->ResetData.Execute();
        Engine::Application::Quit();
    });
    bind(self->qualityButton, [qm, showQuality] {
        auto* manager = qm->QualityManager.Value();
        if (!manager) return;
        const int next = (static_cast<int>(manager->GetQuality()) + 1) % (static_cast<int>(Quality::Ultra) + 1);
        manager->SetQuality(static_cast<Quality>(next));
        showQuality();
    });
    showQuality();
}

void DebugPanelOptions::CloseDebugPanel() {
    auto gui = Modules::All().Resolve<Vellum::Gui::CGUI>();
    if (!gui || !gui->GuiManager.Value()) return;
    gui->GuiManager.Value()->Close<DevPanel>();
}

void DebugPanelOptions::ErasePreferences() {
    auto& store = Engine::Preferences::Store();
    store.DeleteAll();
    store.Save();
}

void DevPanelKey::Update() {
    if (!DeveloperMode::Enabled() || !Engine::Input::GetKeyDown(Engine::Key::F12)) return;
    auto gui = Modules::All().Resolve<Vellum::Gui::CGUI>();
    auto* manager = gui ? gui->GuiManager.Value() : nullptr;
    if (!manager) return;
    if (manager->TryGet<DevPanel>())
        manager->Close<DevPanel>();
    else
        manager->Show<DevPanel>(Vellum::Gui::DisplayMode::DialogAddFront);
}

} // namespace Vellum::HyperCasualTemplate::Gui
