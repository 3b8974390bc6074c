/*
 * Answers pointer events with a springy scale animation and, on a click, runs the registered
 * callbacks, the base button's click and the feedback. A press starts the long-press wait and the
 * shrink; a release cancels the wait and springs the target back through its largest scale. The
 * animation steps share one tween slot, so a new step replaces the running one. Sound and
 * vibration are resolved asynchronously from Awake on, and until both have arrived clicks give no
 * feedback.
 */
#include "ui_effects/PressAnimatedButton.h"

#include "common/App.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/QualitySettings.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <stdexcept>

namespace Vellum::UI::Tutorial {

using Quillon::Common::App;
using Quillon::Common::CVibrationsManager;
using Quillon::Common::Modules;
using Vellum::HyperCasualTemplate::Managers::CSound;

void SpecialButton::Describe(Engine::TypeBuilder<SpecialButton>& t) {
    t.Field("TutorialName", &SpecialButton::TutorialName)
        .Field("HandlesLongPress", &SpecialButton::HandlesLongPress)
        .Field("LongPressTimeout", &SpecialButton::LongPressTimeout)
        .Field("ClickSound", &SpecialButton::ClickSound)
        .Field("VibroType", &SpecialButton::VibroType)
        .Field("ScaleTarget", &SpecialButton::ScaleTarget)
        .Field("EnableAnimation", &SpecialButton::EnableAnimation)
        .Field("AnimationPivot", &SpecialButton::AnimationPivot)
        .Field("_settingMinAnimationScale", &SpecialButton::_settingMinAnimationScale)
        .Field("_settingNormalAnimationScale", &SpecialButton::_settingNormalAnimationScale)
        .Field("_settingMaxAnimationScale", &SpecialButton::_settingMaxAnimationScale)
        .PrepareObject([](Engine::GameObject& o) { o.UseTransform<Engine::RectTransform>(); });
}

void SpecialButton::Awake() {
    _resolving = ResolveFeedback();
}

Engine::Awaitable<> SpecialButton::ResolveFeedback() {
    // The two are awaited in turn, so vibration is not asked for until the sound has arrived.
    auto sound = co_await App::Common().ResolveAsync<CSound>();
    _sound = sound;
    auto vibro = co_await Modules::All().ResolveAsync<CVibrationsManager>();
    _vibro = vibro;
}

void SpecialButton::Start() {
    if (Engine::QualitySettings::GetQualityLevel() == 0) EnableAnimation = false;
}

Engine::RectTransform& SpecialButton::ScaleTargetRect() const {
    if (Engine::GameObject* target = ScaleTarget.Get()) return Engine::RectTransformOf(*target);
    return Engine::RectTransformOf(GetGameObject());
}

void SpecialButton::Lock(bool locked, const void* lockOwner) {
    if (!lockOwner) throw std::invalid_argument("lockOwner");
    // An owner is listed once however often it locks, so a single unlock releases it. If A and B
    // both lock, unlocking A leaves the button disabled until B unlocks too.
    auto it = std::find(_locks.begin(), _locks.end(), lockOwner);
    if (locked && it == _locks.end())
        _locks.push_back(lockOwner);
    else if (!locked && it != _locks.end())
        _locks.erase(it);
    SetEnabled(_locks.empty());
}

SpecialButton::BeforeClickId SpecialButton::AddBeforeClickListner(std::function<void()> callback) {
    if (!callback) throw std::invalid_argument("callback");
    // Ids only count up, so an id whose callback was removed does not match a later one.
    const BeforeClickId id = _nextBeforeClickId++;
    _beforeClick.emplace_back(id, std::move(callback));
    return id;
}

void SpecialButton::RemoveBeforeClickListner(BeforeClickId id) {
    std::erase_if(_beforeClick, [id](const auto& entry) { return entry.first == id; });
}

void SpecialButton::OnPointerDown(const Engine::PointerEventData& eventData) {
    if (HandlesLongPress) {
        // Cleared on the next press rather than on release, so that the click ending a long press
        // can still see it.
        _held = false;
        CancelLongPress();
        _longPress = StartRoutine(LongPressRoutine());
    }
    Button::OnPointerDown(eventData);
    if (!EnableAnimation || !IsInteractable()) return;
    _pointerPressed = true;
    // Zero marks a resting scale not yet recorded. With a target scale of 2 and the default
    // settings, normal becomes 2, minimum 1.9 and maximum 2.1.
    if (_normalAnimationScale == glm::vec3(0.0f)) {
        // Captured once: later changes of the target's scale are not picked up.
        _normalAnimationScale = _settingNormalAnimationScale * ScaleTargetRect().LocalScale();
        _minAnimationScale = _settingMinAnimationScale * _normalAnimationScale;
        _maxAnimationScale = _settingMaxAnimationScale * _normalAnimationScale;
    }
    StartScaleAnimation(_normalAnimationScale, _minAnimationScale, kPressTime, nullptr);
}

void SpecialButton::OnPointerUp(const Engine::PointerEventData& eventData) {
    if (HandlesLongPress) CancelLongPress();
    Button::OnPointerUp(eventData);
    if (!EnableAnimation || !IsInteractable()) return;
    // No press was ever animated, so there is no resting scale to return to.
    if (_normalAnimationScale == glm::vec3(0.0f)) return;
    // Two steps of kPressTime each: up to the maximum, then down to rest. _pointerPressed falls
    // only after the second, because OnDisable reads it to decide whether the target must be put
    // back at rest.
    StartScaleAnimation(_minAnimationScale, _maxAnimationScale, kPressTime, [this] {
        StartScaleAnimation(_maxAnimationScale, _normalAnimationScale, kPressTime,
                            [this] { _pointerPressed = false; });
    });
}

void SpecialButton::OnPointerExit(const Engine::PointerEventData& eventData) {
    // Leaving only cancels the long press; the press itself goes on.
    (void)eventData;
    if (HandlesLongPress) CancelLongPress();
}

void SpecialButton::OnPointerClick(const Engine::PointerEventData& eventData) {
    // After a long press has fired, the callbacks and the click event are skipped, but the
    // feedback below still plays.
    if (!(HandlesLongPress && _held)) {
        // A copy: a callback may add or remove callbacks.
        auto callbacks = _beforeClick;
        for (auto& [id, callback] : callbacks)
            callback();
        Button::OnPointerClick(eventData);
    }
    if (_sound && _vibro) {
        _sound->PlaySound.Execute(ClickSound);
        _vibro->PlayVibration.Execute(VibroType);
    }
}

Engine::Routine SpecialButton::LongPressRoutine() {
    co_await Engine::Wait::RealSeconds{LongPressTimeout};
    // Set before the signal, so listeners already see Held() as true.
    _held = true;
    _onLongPress.Execute();
}

void SpecialButton::CancelLongPress() {
    _longPress.Stop();
}

// Equal pivots give no shift. Going from scale 1 to 0.9 at width 100, with AnimationPivot.x 0 and
// the target's pivot.x 0.5, x moves by 0.1 * 100 * (0 - 0.5) = -5.
glm::vec2 SpecialButton::GetCorrectPositionByScale(glm::vec3 currentScale, glm::vec3 scale) const {
    const Engine::RectTransform& target = ScaleTargetRect();
    const glm::vec2 shrink = glm::vec2(currentScale) - glm::vec2(scale);
    return target.AnchoredPosition() + shrink * target.Size() * (AnimationPivot - target.Pivot());
}

void SpecialButton::StartScaleAnimation(glm::vec3 from, glm::vec3 to, float time,
                                        std::function<void()> onFinish) {
    StopScaleAnimation();
    Engine::RectTransform* target = &ScaleTargetRect();
    // Both end positions are worked out before apply changes the target, because
    // GetCorrectPositionByScale reads its live position.
    const glm::vec3 current = target->LocalScale();
    const glm::vec2 positionFrom = GetCorrectPositionByScale(current, from);
    const glm::vec2 positionTo = GetCorrectPositionByScale(current, to);
    const glm::vec2 travel = positionTo - positionFrom;
    // The length is squared, so travel under about 0.03 units leaves the position untouched.
    const bool movePosition = glm::dot(travel, travel) >= 0.001f;

    auto apply = [target, from, to, positionFrom, positionTo, movePosition](float progress) {
        const float p = std::clamp(progress, 0.0f, 1.0f);
        target->SetLocalScale(from + (to - from) * p);
        if (movePosition) target->SetAnchoredPosition(positionFrom + (positionTo - positionFrom) * p);
    };
    apply(0.0f);
    _scaleAnimation = Engine::Tween::Float([] { return 0.0f; }, apply, 1.0f, time, &target->GetGameObject())
                          .SetUnscaled()
                          .OnComplete([this, onFinish = std::move(onFinish)] {
                              // The slot is emptied before onFinish runs: the callback may start
                              // the next step, whose tween would be lost if the slot were cleared
                              // afterwards.
                              _scaleAnimation = Engine::Tween();
                              if (onFinish) onFinish();
                          });
}

void SpecialButton::StopScaleAnimation() {
    _scaleAnimation.Kill();
    _scaleAnimation = Engine::Tween();
}

void SpecialButton::OnDisable() {
    Button::OnDisable();
    CancelLongPress();
    if (_pointerPressed) {
        // Rest at once; a tween left running would go on moving a button nobody can press.
        StopScaleAnimation();
        Engine::RectTransform& target = ScaleTargetRect();
        // Position comes before scale, since the shift is computed from the scale the target still
        // has; with the scale already reset it would come out as zero.
        target.SetAnchoredPosition(GetCorrectPositionByScale(target.LocalScale(), _normalAnimationScale));
        target.SetLocalScale(_normalAnimationScale);
    }
}

void SpecialButton::OnDestroy() {
    // The tween's completion callback captures this button, so the tween must not outlive it.
    StopScaleAnimation();
    _beforeClick.clear();
}

} // namespace Vellum::UI::Tutorial
