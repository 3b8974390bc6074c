#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/display/Screen.h"

#include <glm/vec2.hpp>
#include <utility>

namespace Engine {
class RectTransform;
template <class T>
class TypeBuilder;
} // namespace Engine

namespace Quillon::Common::UI {

// Keeps a panel inside the screen's safe area: once, at the end of its first frame, its
// anchors are set so that it covers exactly the safe part of the screen.
class SafeArea : public Engine::Component {
public:
    // The anchors (lower, upper) that make a rectangle cover `area` of the current screen.
    static std::pair<glm::vec2, glm::vec2> AnchorsFor(const Engine::ScreenRect& area);
    // Sets the anchors of `rect` to cover `area`; its edge offsets stay as they are.
    static void SetAnchorsTo(Engine::RectTransform& rect, const Engine::ScreenRect& area);

    void ApplySafeArea(const Engine::ScreenRect& r);

    Engine::RectTransform* Panel() const { return panel; }
    const Engine::ScreenRect& SafeAreaRect() const { return safeAreaRect; }

    void Awake() override;
    void Start() override;

    static void Describe(Engine::TypeBuilder<SafeArea>& t);

private:
    Engine::Routine ApplyAtEndOfFrame();

    Engine::RectTransform* panel = nullptr; // its own rectangle
    Engine::ScreenRect safeAreaRect;        // the last safe area applied, in screen pixels
};

} // namespace Quillon::Common::UI
