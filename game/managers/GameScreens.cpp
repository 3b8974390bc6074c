/*
 * Keeps one slot per screen with the runtime type of its class, so managers can open screens
 * without including them. Bind fills a slot, and Show looks it up and hands the type to the GUI
 * manager.
 */
#include "game/managers/GameScreens.h"

#include "messaging/VellumLog.h"

#include <array>

namespace Vellum::HyperCasualTemplate::Managers {

namespace {
// The array is built on first use, so Bind also works during static initialisation. Its size must
// match the number of Screen values, because the slots are indexed by them without a bounds check.
std::array<const std::type_info*, 8>& Slots() {
    static std::array<const std::type_info*, 8> slots{};
    return slots;
}
} // namespace

// A later call replaces the earlier binding. Keeping the bare pointer is fine, since type_info
// objects live until the program ends.
void GameScreens::Bind(Screen screen, const std::type_info* type) {
    Slots()[static_cast<std::size_t>(screen)] = type;
}

const std::type_info* GameScreens::TypeOf(Screen screen) {
    return Slots()[static_cast<std::size_t>(screen)];
}

const char* GameScreens::NameOf(Screen screen) {
    switch (screen) {
    case Screen::LobbyScreen:
        return "LobbyScreen";
    case Screen::TopPanel:
        return "TopPanel";
    case Screen::GameScreen:
        return "GameScreen";
    case Screen::WinScreen:
        return "WinScreen";
    case Screen::FailScreen:
        return "FailScreen";
    case Screen::CheatsScreen:
        return "CheatsScreen";
    case Screen::CollectionScreen:
        return "CollectionScreen";
    case Screen::RateUsScreen:
        return "RateUsScreen";
    }
    // Reached just for a value outside the enum.
    return "?";
}

::Vellum::Gui::GuiControllerBase* GameScreens::Show(::Vellum::Gui::IGuiManager& gui, Screen screen, ::Vellum::Gui::DisplayMode mode,
                                          const ::Vellum::Gui::IGuiManager::InitMethod& init) {
    const std::type_info* type = TypeOf(screen);
    if (!type) {
        Vellum::Utils::VellumLog::LogErrorFormat("No screen class is bound for {0}", NameOf(screen));
        return nullptr;
    }
    return gui.ShowTyped(*type, mode, init);
}

} // namespace Vellum::HyperCasualTemplate::Managers
