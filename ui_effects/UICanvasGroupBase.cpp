/*
 * Shows, hides and fades a canvas group through its alpha; Visible and InTransition read that
 * alpha back, together with the object's active state, instead of keeping a flag. Both
 * CrossFadeAlpha overloads lead to FadeRoutine, which waits, then applies UpdateValue once a frame
 * until the target is reached. Without a group, SetVisible does nothing and the two queries answer
 * false.
 */
#include "ui_effects/UICanvasGroupBase.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "messaging/VellumLog.h"

#include <algorithm>
#include <cmath>

namespace Vellum::UI {

using Utils::VellumLog;

Engine::CanvasGroup* UICanvasGroupBase::CanvasGroup() const {
    if (auto* group = m_CanvasGroup.Get()) return group;
    return GetComponent<Engine::CanvasGroup>();
}

Engine::RectTransform& UICanvasGroupBase::ThisRectTransform() {
    if (!_rectTransform) _rectTransform = &Engine::RectTransformOf(GetGameObject());
    return *_rectTransform;
}

bool UICanvasGroupBase::Visible() const {
    auto* group = CanvasGroup();
    return GetGameObject().ActiveSelf() && group && group->Alpha() > m_HideAlpha;
}

// Looks at the alpha, not at the routine: a group resting at 0.5 with m_HideAlpha 0 counts as in
// transition, while a fade still waiting out its delay at alpha 1 does not.
bool UICanvasGroupBase::InTransition() const {
    auto* group = CanvasGroup();
    return GetGameObject().ActiveSelf() && group && group->Alpha() > m_HideAlpha && group->Alpha() < 1.0f;
}

void UICanvasGroupBase::SetVisible(bool value, bool affectRaycasts, bool hideCompletely) {
    auto* group = CanvasGroup();
    if (!group) return;
    group->SetAlpha(value ? 1.0f : (hideCompletely ? 0.0f : m_HideAlpha));
    if (affectRaycasts) group->SetBlocksRaycasts(value);
}

Engine::RoutineHandle UICanvasGroupBase::CrossFadeAlpha(float to, float speed, float delay,
                                                        std::function<void()> finished) {
    return CrossFadeAlpha(to, speed, delay, TransitionType::MoveTowards, std::move(finished));
}

Engine::RoutineHandle UICanvasGroupBase::CrossFadeAlpha(float to, float speed, float delay,
                                                        TransitionType transitionType,
                                                        std::function<void()> finished) {
    // A fade stopped here does not reach its `finished` call, so a caller whose fade may be
    // replaced can't rely on that callback.
    StopAllRoutines();
    return StartRoutine(FadeRoutine(to, speed, delay, transitionType, std::move(finished)));
}

float UICanvasGroupBase::UpdateValue(float current, float to, float speed, TransitionType transitionType) {
    const auto dt = static_cast<float>(Engine::Time::DeltaTime());
    switch (transitionType) {
    case TransitionType::MoveTowards: {
        // From 0.2 towards 1 with speed 2 and a delta of 0.1 the step is 0.2, giving 0.4; Lerp
        // would give 0.2 + 0.8 * 0.2 = 0.36.
        const float maxStep = speed * dt;
        if (std::fabs(to - current) <= maxStep) return to;
        return current + (to > current ? maxStep : -maxStep);
    }
    case TransitionType::Lerp:
        return current + (to - current) * std::clamp(speed * dt, 0.0f, 1.0f);
    }
    VellumLog::LogErrorFormat("Invalid transition type {0}", static_cast<int>(transitionType));
    return 0.0f;
}

Engine::Routine UICanvasGroupBase::FadeRoutine(float to, float speed, float delay,
                                               TransitionType transitionType,
                                               std::function<void()> finished) {
    // A zero or negative delay still waits one frame, so `finished` is not called from inside
    // CrossFadeAlpha.
    if (delay > 0)
        co_await Engine::Wait::Seconds{delay};
    else
        co_await Engine::Wait::NextFrame{};
    while (true) {
        auto* group = CanvasGroup();
        // Without a group there is nothing to fade; the transition still has to end.
        if (!group || std::fabs(group->Alpha() - to) <= 0.01f) {
            // Closes the last 0.01 exactly, since Lerp covers only a fraction of the gap each
            // frame and may never land on `to`.
            if (group) group->SetAlpha(to);
            if (finished) finished();
            co_return;
        }
        group->SetAlpha(UpdateValue(group->Alpha(), to, speed, transitionType));
        co_await Engine::Wait::NextFrame{};
    }
}

void UICanvasGroupBase::Describe(Engine::TypeBuilder<UICanvasGroupBase>& t) {
    t.Field("m_CanvasGroup", &UICanvasGroupBase::m_CanvasGroup)
        .Field("m_HideAlpha", &UICanvasGroupBase::m_HideAlpha);
}

} // namespace Vellum::UI
