#pragma once

#include "common/extensions/ScriptableSingleton.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"

#include <string>
#include <vector>

namespace Vellum::HyperCasualTemplate::Gui {

// The developers' panel: level jumps, money, a full reset, and the graphics quality cycle.
// Reached only in developer runs (F12, see DevPanelKey).
class DevPanel : public Vellum::Gui::GuiController {
public:
    void Init() override;
    Engine::Selectable* MainButton() const override { return closeButton.Get(); }

    static void Describe(Engine::TypeBuilder<DevPanel>& t);

    // Editor-set.
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> previousLevelButton;
    Engine::Ref<Engine::Button> nextLevelButton;
    Engine::Ref<Engine::Button> addMoneyButton;
    Engine::Ref<Engine::Button> resetButton;
    Engine::Ref<Engine::Button> qualityButton;
    Engine::Ref<Engine::Text> qualityText;

    static constexpr int kAddedMoney = 500;

private:
    static Engine::Awaitable<> Setup(DevPanel* self);
};

// A screen of cheats that level loads leave open; it has no behaviour of its own.
class CheatsScreen : public Vellum::Gui::GuiController {
public:
    static void Describe(Engine::TypeBuilder<CheatsScreen>& t);
};

// Which cheat groups are shown opened, kept between runs of the cheats UI.
class CheatFoldouts : public Quillon::Common::Misc::ScriptableSingleton<CheatFoldouts> {
public:
    std::vector<std::string> unfolded;

protected:
    void OnCreate() override { unfolded = {"root"}; }
};

// The game's actions in the developer tools: close the developer panel, and erase every
// stored key (what is in memory stays until the next start).
struct DebugPanelOptions {
    static void CloseDebugPanel();
    static void ErasePreferences();
};

// Opens and closes the developer panel with F12, in developer runs (--dev) only. A
// developer run can also name one menu screen to open once the lobby is up (for reviews).
class DevPanelKey : public Engine::Component {
public:
    void Update() override;

    static void SetOpenOnStart(std::string screenName) { OpenOnStart() = std::move(screenName); }

private:
    static std::string& OpenOnStart() {
        static std::string name;
        return name;
    }
    void OpenNamedScreen();
    double _lobbySince = -1;
    bool _toolsLoaded = false;
};

} // namespace Vellum::HyperCasualTemplate::Gui
