#pragma once

#include "gui/DisplayMode.h"
#include "gui/IGuiManager.h"

#include <typeinfo>

namespace Vellum::HyperCasualTemplate::Managers {

// The screens the managers open. Their classes live above the managers; the managers reach
// them through these slots, which the screens' registration binds (tests bind stand-ins).
enum class Screen {
    LobbyScreen,
    TopPanel,
    GameScreen,
    WinScreen,
    FailScreen,
    CheatsScreen,
    CollectionScreen,
    RateUsScreen,
};

// What the collection screen offers the collection manager.
class ICollectionScreen {
public:
    virtual ~ICollectionScreen() = default;
    // Jumps to the page with this number.
    virtual void OpenPage(int page) = 0;
};

class GameScreens {
public:
    template <class T>
    static void Bind(Screen screen) {
        Bind(screen, &typeid(T));
    }
    // nullptr unbinds.
    static void Bind(Screen screen, const std::type_info* type);
    static const std::type_info* TypeOf(Screen screen);
    static const char* NameOf(Screen screen);

    // Shows the screen's class through the GUI manager; nullptr, with an error in the log, when
    // no class is bound to the slot.
    static ::Vellum::Gui::GuiControllerBase* Show(::Vellum::Gui::IGuiManager& gui, Screen screen, ::Vellum::Gui::DisplayMode mode,
                                        const ::Vellum::Gui::IGuiManager::InitMethod& init = {});
};

} // namespace Vellum::HyperCasualTemplate::Managers
