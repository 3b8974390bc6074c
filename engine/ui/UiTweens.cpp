/*
 * Builds tweens from a getter, a setter, an end value and a duration, and passes the target as the
 * object the tween is bound to. The getters return a neutral value and the setters do nothing once
 * the target is gone. The overloads for a RectTransform and for a single scale number forward to
 * the general ones.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// The setters look their target up through a weak handle: a tween can still be killed with
// completion after its target has gone.

Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
    Ref<CanvasGroup> target(&group);
    return Tween::Float([target] { return target ? target->Alpha() : 0.0f; },
                        [target](float alpha) {
                            if (target) target->SetAlpha(alpha);
                        },
                        to, duration, &group);
}

Tween TweenAlpha(Graphic& graphic, float to, float duration) {
    Ref<Graphic> target(&graphic);
    return Tween::Float([target] { return target ? target->GetColor().a : 0.0f; },
                        [target](float alpha) {
                            // The colour is read afresh at each step, so an RGB change made while
                            // the tween runs is not overwritten.
                            if (target) target->SetColor(target->GetColor().WithAlpha(alpha));
                        },
                        to, duration, &graphic);
}

Tween TweenAnchoredPosition(GameObject& object, glm::vec2 to, float duration) {
    // Called for its effect: a plain transform is replaced now, before the tween exists.
    RectTransformOf(object);
    Ref<GameObject> target(&object);
    return Tween::Vec2(
        [target] { return target ? RectTransformOf(*target).AnchoredPosition() : glm::vec2(0.0f); },
        [target](glm::vec2 position) {
            if (target) RectTransformOf(*target).SetAnchoredPosition(position);
        },
        to, duration, &object);
}

Tween TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration) {
    // The tween is therefore bound to the object, not to this rect.
    return TweenAnchoredPosition(rect.GetGameObject(), to, duration);
}

Tween TweenLocalScale(GameObject& object, glm::vec3 to, float duration) {
    Ref<GameObject> target(&object);
    return Tween::Vec3([target] { return target ? target->GetTransform().LocalScale() : glm::vec3(1.0f); },
                       [target](glm::vec3 scale) {
                           if (target) target->GetTransform().SetLocalScale(scale);
                       },
                       to, duration, &object);
}

Tween TweenLocalScale(GameObject& object, float to, float duration) {
    // One number serves all three axes: 2 becomes (2, 2, 2).
    return TweenLocalScale(object, glm::vec3(to), duration);
}

} // namespace Engine
