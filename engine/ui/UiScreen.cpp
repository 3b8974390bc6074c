/*
 * Forwards the UI's screen size to the display module's Screen and flips points between the
 * bottom-left and top-left origins. No size is kept here, so a changed resolution shows in the
 * next call.
 */
#include "engine/ui/UiScreen.h"

#include "engine/display/Screen.h"

#include <stdexcept>

namespace Engine {

// The UI lays out for the one screen of the display module.
int UiScreen::Width() {
    return Screen::Width();
}
int UiScreen::Height() {
    return Screen::Height();
}

void UiScreen::SetSize(int width, int height) {
    // Both checks come before the resolution is touched, so a throw leaves the old size in place.
    if (width <= 0) throw std::invalid_argument("width");
    if (height <= 0) throw std::invalid_argument("height");
    Screen::SetResolution(width, height);
}

void UiScreen::ResetSize() {
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

glm::vec2 UiScreen::WindowToScreenPoint(glm::vec2 windowPoint) {
    // With a height of 960, a window y of 100 becomes 860, and the same flip turns 860 back into
    // 100.
    return {windowPoint.x, static_cast<float>(Screen::Height()) - windowPoint.y};
}

glm::vec2 UiScreen::ScreenToWindowPoint(glm::vec2 screenPoint) {
    return {screenPoint.x, static_cast<float>(Screen::Height()) - screenPoint.y};
}

glm::vec2 UiScreenSize() {
    return {static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())};
}

} // namespace Engine
