/*
 * Turns the screen's safe rectangle into anchors for the object's own rectangle. Awake finds that
 * rectangle, or logs an error and destroys the object; Start then runs a routine that waits for
 * the end of the frame, reads the safe area and applies it.
 */
#include "ui_effects/SafeArea.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Quillon::Common::UI {

// Dividing by the screen size turns pixels into fractions: on a 1000 x 2000 screen, an area at (0,
// 100) sized 1000 x 1800 gives (0, 0.05) and (1, 0.95).
std::pair<glm::vec2, glm::vec2> SafeArea::AnchorsFor(const Engine::ScreenRect& area) {
    const glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                           static_cast<float>(Engine::Screen::Height()));
    const glm::vec2 position(area.x, area.y);
    const glm::vec2 size(area.width, area.height);
    return {position / screen, (position + size) / screen};
}

void SafeArea::SetAnchorsTo(Engine::RectTransform& rect, const Engine::ScreenRect& area) {
    const auto [lower, upper] = AnchorsFor(area);
    rect.SetAnchors(lower, upper);
}

void SafeArea::Awake() {
    panel = dynamic_cast<Engine::RectTransform*>(&GetGameObject().GetTransform());
    if (panel) return;
    Engine::Debug::LogError("Cannot apply safe area - no RectTransform found on " + GetGameObject().Name());
    Engine::GameObject::Destroy(&GetGameObject());
}

void SafeArea::Start() {
    // The panel is null if Awake found no rectangle, and then there is nothing to schedule.
    if (panel) StartRoutine(ApplyAtEndOfFrame());
}

// The platform layer settles the screen's safe area during the first frame.
Engine::Routine SafeArea::ApplyAtEndOfFrame() {
    co_await Engine::Wait::EndOfFrame{};
    safeAreaRect = Engine::Screen::SafeArea();
    ApplySafeArea(safeAreaRect);
}

void SafeArea::ApplySafeArea(const Engine::ScreenRect& r) {
    // Looked up again: the object may have been given another transform since it woke.
    panel = dynamic_cast<Engine::RectTransform*>(&GetGameObject().GetTransform());
    if (panel) SetAnchorsTo(*panel, r);
}

void SafeArea::Describe(Engine::TypeBuilder<SafeArea>&) {}

} // namespace Quillon::Common::UI
