/*
 * Keeps the colour, material and tint a graphic is drawn with, and raises the visual version when
 * they change. A fade is a per-frame subscription: CrossFadeTint records its ends and start time,
 * and StepFade advances the tint until it disposes that subscription. DrawColor combines the parts
 * anew on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

void Graphic::OnAttached(const ComponentTypeInfo&) {
    GetGameObject().UseTransform<RectTransform>();
}

void Graphic::SetColor(const Color& color) {
    if (_color == color) return;
    _color = color;
    SetVisualDirty();
    OnColorChanged();
}

void Graphic::SetMaterial(Material material) {
    _material = std::move(material);
    SetVisualDirty();
}

void Graphic::SetMaterialFloat(const std::string& name, float value) {
    _material.SetFloat(name, value);
    SetVisualDirty();
}

void Graphic::CrossFadeTint(const Color& target, float duration) {
    // Written as a negated test so that a NaN duration also lands here and never reaches the
    // division in StepFade.
    if (!(duration > 0.0f) || !Runtime::Exists()) {
        _fade.Dispose();
        if (_tint != target) SetVisualDirty();
        _tint = target;
        return;
    }
    // A fade retargeted midway starts from the tint reached so far, so the colour does not jump;
    // the running subscription is reused.
    _fadeFrom = _tint;
    _fadeTo = target;
    _fadeStart = Time::UnscaledTime();
    _fadeDuration = duration;
    if (!_fade) _fade = Runtime::Current().EveryFrame(FramePhase::Update, [this] { StepFade(); });
}

void Graphic::StepFade() {
    const double t = std::clamp((Time::UnscaledTime() - _fadeStart) / _fadeDuration, 0.0, 1.0);
    _tint = Color::Lerp(_fadeFrom, _fadeTo, static_cast<float>(t));
    SetVisualDirty();
    if (t >= 1.0) _fade.Dispose();
}

Color Graphic::DrawColor() const {
    Color c = _color * _tint;
    c.a *= CanvasGroup::Resolve(GetGameObject()).alpha;
    return c;
}

RectTransform& Graphic::GetRectTransform() const {
    return GetGameObject().UseTransform<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    return GetRectTransform().RectangleContainsScreenPoint(screenPoint);
}

} // namespace Engine
