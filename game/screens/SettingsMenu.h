#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "gui/GuiController.h"

namespace Vellum::HyperCasualTemplate::Gui {

// The settings panel behind the settings button: sound and vibration switches and a button
// that asks the player to rate the game. It lives inside the screen that carries it and is
// set up each time that screen opens.
class SettingsMenu : public Vellum::Gui::GuiController {
public:
    void Init() override;

    static void Describe(Engine::TypeBuilder<SettingsMenu>& t);

    // Editor-set.
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::GameObject> settingsMenu;
    Engine::Ref<Engine::Toggle> soundToggle;
    Engine::Ref<Engine::Toggle> vibroToggle;
    Engine::Ref<Engine::Button> rateUsButton;

private:
    static Engine::Awaitable<> Setup(SettingsMenu* self);
};

} // namespace Vellum::HyperCasualTemplate::Gui
