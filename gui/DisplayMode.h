/*
 * Numbers the ways a GUI can be shown and sorts them into dialogs and screens; Persistent is
 * neither.
 */
#pragma once

#include <string>

namespace Vellum::Gui {

// How a GUI is shown and what showing it does to the GUIs already shown.
enum class DisplayMode {
    Persistent = 0,
    Screen = 1,
    DialogAddFront = 2,
    DialogCloseOthers = 3,
    DialogHideScreen = 4,
    Dialog = 5,
};

inline bool IsDialog(DisplayMode mode) {
    // The test relies on the dialog modes filling 2 to 5 without a gap, so a mode placed inside
    // that range counts as a dialog.
    return mode >= DisplayMode::DialogAddFront && mode <= DisplayMode::Dialog;
}
inline bool IsScreen(DisplayMode mode) {
    return mode == DisplayMode::Screen;
}

inline std::string DisplayModeName(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::Persistent:
        return "Persistent";
    case DisplayMode::Screen:
        return "Screen";
    case DisplayMode::DialogAddFront:
        return "DialogAddFront";
    case DisplayMode::DialogCloseOthers:
        return "DialogCloseOthers";
    case DisplayMode::DialogHideScreen:
        return "DialogHideScreen";
    case DisplayMode::Dialog:
        return "Dialog";
    }
    // Reached by a number with no enumerator: 9 gives "9".
    return std::to_string(static_cast<int>(mode));
}

} // namespace Vellum::Gui
