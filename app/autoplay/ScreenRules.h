#pragma once

#include "gui/GuiControllerBase.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {
class Selectable;
}
namespace Vellum::Gui {
class IGuiManager;
}

namespace QuizBrawl::Autoplay {

// What a screen is to the bot, and so what it does there.
enum class ScreenRole {
    Lobby, // between levels: maybe buy something, then press the main button (play)
    Fight, // the fight: answer the quiz when it is up; maybe buy a fight upgrade
    Win,   // the level's result: press the main button (continue) once it shows
    Fail,
    Dialog,   // anything else that opens above (rate-us, collection): close it with the back key
    Backdrop, // always there (the top panel): nothing to do
};

const char* RoleName(ScreenRole role);

// How the bot recognises one screen and where its buttons are: the seam between the bot and
// the game's screen classes. The bot reads only what a player sees of a screen: which screen
// it is, its main button, and the purchase buttons it offers.
struct ScreenRule {
    ScreenRole role = ScreenRole::Dialog;
    std::function<bool(const Vellum::Gui::GuiControllerBase&)> matches;
    // The button a player presses to go on (play, continue); nullptr when there is none.
    std::function<Engine::Selectable*(Vellum::Gui::GuiControllerBase&)> mainButton;
    // Purchase buttons on the screen (upgrades, skins); the bot considers those it can press.
    std::function<std::vector<Engine::Selectable*>(Vellum::Gui::GuiControllerBase&)> offers;

    // A rule for the controllers of class T (exactly that class).
    template <class T>
    static ScreenRule For(ScreenRole role) {
        ScreenRule rule;
        rule.role = role;
        rule.matches = [](const Vellum::Gui::GuiControllerBase& c) { return typeid(c) == typeid(T); };
        return rule;
    }
};

class ScreenRules {
public:
    void Add(ScreenRule rule) { _rules.push_back(std::move(rule)); }
    // The first rule that matches; nullptr for a screen no rule knows.
    const ScreenRule* Find(const Vellum::Gui::GuiControllerBase& screen) const;
    // A screen no rule knows is a dialog unless it stays for the whole game.
    ScreenRole RoleOf(const Vellum::Gui::GuiControllerBase& screen) const;

    // The game's screens, found through the classes bound to the managers' screen slots.
    static ScreenRules ForGame();

private:
    std::vector<ScreenRule> _rules;
};

// The GUI a player is looking at: the newest one in the stack that is shown (active, not
// hidden, not closing), passing over Persistent GUIs unless nothing else is open. nullptr when
// the stack shows nothing.
Vellum::Gui::GuiControllerBase* TopScreen(const Vellum::Gui::IGuiManager& gui);
bool IsShowing(const Vellum::Gui::GuiControllerBase& screen);

// The purchase buttons a player sees on the widgets of the component class registered as
// `typeName` (the lobby's upgrade buttons, the fight's upgrade offers): the active buttons inside
// every active widget of that class in the loaded scenes. A class this build does not register
// has none. Whether the player can pay shows as the button being interactable.
std::vector<Engine::Selectable*> OfferButtons(std::string_view typeName);

// The short class name of a screen ("LobbyScreen").
std::string ScreenName(const Vellum::Gui::GuiControllerBase& screen);

} // namespace QuizBrawl::Autoplay
