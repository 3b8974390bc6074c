#pragma once

// Tweens of UI values. Each is bound to its target: it ends, without completing, once the
// component (or, for transforms, the object) is destroyed or the object is deactivated.
// Like every Tween they run on game time unless SetUnscaled() is called, which GUI
// transitions usually want:
//   TweenAlpha(*group, 1.0f, 0.5f).SetEase(Ease::OutQuad).SetUnscaled().OnComplete(done);

#include "engine/services/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

// The group's alpha (clamped to 0..1 by the group, so overshooting eases flatten at the ends).
Tween TweenAlpha(CanvasGroup& group, float to, float duration);
// The alpha of the graphic's colour; its RGB stays as it is at each step.
Tween TweenAlpha(Graphic& graphic, float to, float duration);
// The anchored position of the object's RectTransform (installed if it has a plain one).
Tween TweenAnchoredPosition(GameObject& object, glm::vec2 to, float duration);
Tween TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration);
// The local scale of the object's transform, whichever kind it is.
Tween TweenLocalScale(GameObject& object, glm::vec3 to, float duration);
Tween TweenLocalScale(GameObject& object, float to, float duration);

} // namespace Engine
