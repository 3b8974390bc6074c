#include "engine/ui/UiScreen.h"

#include <stdexcept>

namespace Engine {

namespace {
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
} // namespace

int UiScreen::Width() {
    return g_width;
}
int UiScreen::Height() {
    return g_height;
}

void UiScreen::SetSize(int width, int height) {
    if (width <= 0) throw std::invalid_argument("width");
    if (height <= 0) throw std::invalid_argument("height");
    g_width = width;
    g_height = height;
}

void UiScreen::ResetSize() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
}

glm::vec2 UiScreen::WindowToScreenPoint(glm::vec2 windowPoint) {
    return {windowPoint.x, static_cast<float>(g_height) - windowPoint.y};
}

glm::vec2 UiScreen::ScreenToWindowPoint(glm::vec2 screenPoint) {
    return {screenPoint.x, static_cast<float>(g_height) - screenPoint.y};
}

glm::vec2 UiScreenSize() {
    return {static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())};
}

} // namespace Engine
