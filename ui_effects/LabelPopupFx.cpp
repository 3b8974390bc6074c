/*
 * Chains three steps, each started by the end of the one before: the grow tween's completion
 * starts the wait, the wait's end starts the shrink tween, and that tween's completion switches
 * the object off. The running step sits in _tween or _hold, so StopRunning can cut the chain at
 * any point.
 */
#include "ui_effects/LabelPopupFx.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTweens.h"

namespace Quillon::Common::UI {

void LabelPopupFx::OnEnable() {
    ShowFx();
}

// A label switched off halfway must not hide itself later, nor keep animating while hidden.
void LabelPopupFx::OnDisable() {
    StopRunning();
}

void LabelPopupFx::StopRunning() {
    if (_tween.IsActive()) _tween.Kill();
    _hold.Cancel();
}

void LabelPopupFx::ShowFx() {
    // Lets a repeated call start over, with no older wait left to hide the label early.
    StopRunning();
    auto& object = GetGameObject();
    object.GetTransform().SetLocalScale(glm::vec3(startScale));
    _tween = Engine::TweenLocalScale(object, 1.0f, animationTime);
    _tween.SetEase(Engine::Ease::OutBack).OnComplete([this] { _hold = HoldThenHide(); });
}

Engine::Awaitable<> LabelPopupFx::HoldThenHide() {
    co_await Engine::Wait::Seconds{showDuration};
    HideFx();
}

void LabelPopupFx::HideFx() {
    // HoldThenHide calls this from inside the coroutine kept in _hold, so only the tween is
    // stopped here.
    if (_tween.IsActive()) _tween.Kill();
    _tween = Engine::TweenLocalScale(GetGameObject(), 0.0f, animationTime);
    _tween.SetEase(Engine::Ease::InBack).OnComplete([this] { GetGameObject().SetActive(false); });
}

void LabelPopupFx::Describe(Engine::TypeBuilder<LabelPopupFx>& t) {
    t.Field("animationTime", &LabelPopupFx::animationTime)
        .Field("showDuration", &LabelPopupFx::showDuration)
        .Field("startScale", &LabelPopupFx::startScale);
}

} // namespace Quillon::Common::UI
