#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::UI {

// Base of every GUI controller: wraps the canvas group of a UI subtree and fades its alpha
// towards a target over frames (on game time).
class UICanvasGroupBase : public Engine::Component {
public:
    enum class TransitionType { MoveTowards = 0, Lerp = 1 };

    // The editor-set group; falls back to the group on this object when none was set.
    Engine::CanvasGroup* CanvasGroup() const;
    Engine::RectTransform& ThisRectTransform();

    bool Visible() const;
    bool InTransition() const;
    virtual void SetVisible(bool value, bool affectRaycasts, bool hideCompletely);

    // Stops every routine of this component first: one fade at a time.
    Engine::RoutineHandle CrossFadeAlpha(float to, float speed, float delay, std::function<void()> finished);
    Engine::RoutineHandle CrossFadeAlpha(float to, float speed, float delay, TransitionType transitionType,
                                         std::function<void()> finished);

    // One frame's step from `current` towards `to` on the frame's scaled delta time.
    static float UpdateValue(float current, float to, float speed, TransitionType transitionType);

    static void Describe(Engine::TypeBuilder<UICanvasGroupBase>& t);

    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup; // editor-set
    float m_HideAlpha = 0.0f;                       // editor-set

private:
    Engine::Routine FadeRoutine(float to, float speed, float delay, TransitionType transitionType,
                                std::function<void()> finished);

    Engine::RectTransform* _rectTransform = nullptr;
};

} // namespace Vellum::UI
