#include "ui_effects/UIWindowPopupFx.h"

#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"

namespace Quillon::Common::UI {

void UIWindowPopupFx::CancelFx() {
    auto running = std::move(_running);
    _running.clear();
    for (auto& tween : running)
        if (tween.IsActive()) tween.Kill(true);
}

// The tweens outlive nothing of ours: their completions reach back into this component.
void UIWindowPopupFx::OnDestroy() {
    auto running = std::move(_running);
    _running.clear();
    for (auto& tween : running)
        if (tween.IsActive()) tween.Kill();
}

void UIWindowPopupFx::StartFx() {
    CancelFx();
    _time = animationTime;
    for (auto& ref : elements) {
        auto* element = ref.Get();
        if (!element || !element->ActiveInHierarchy()) continue;
        auto& transform = element->GetTransform();
        const glm::vec3 finalScale = transform.LocalScale();
        transform.SetLocalScale(finalScale * startScale);
        Engine::Ref<Engine::GameObject> target(element);
        auto tween = Engine::Tween::LocalScale(transform, finalScale, _time);
        tween.SetEase(Engine::Ease::OutBack).SetUnscaled().OnComplete([this, target, finalScale] {
            if (target) target->GetTransform().SetLocalScale(finalScale);
            _effectEnded.Execute();
        });
        _running.push_back(std::move(tween));
        _time += delayBetweenElements;
    }
}

void UIWindowPopupFx::Describe(Engine::TypeBuilder<UIWindowPopupFx>& t) {
    t.Field("animationTime", &UIWindowPopupFx::animationTime)
        .Field("delayBetweenElements", &UIWindowPopupFx::delayBetweenElements)
        .Field("startScale", &UIWindowPopupFx::startScale)
        .Field("elements", &UIWindowPopupFx::elements);
}

} // namespace Quillon::Common::UI
