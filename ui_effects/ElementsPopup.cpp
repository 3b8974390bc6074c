/*
 * Runs the scale tweens of a group of elements and keeps them in one list so that they can be
 * ended together. All tweens start at once, and the stagger comes from giving each a longer
 * duration.
 */
#include "ui_effects/ElementsPopup.h"

#include "engine/core/Transform.h"

namespace Vellum::UI {

void ElementsPopup::Start(const std::vector<Engine::Ref<Engine::GameObject>>& elements, float animationTime,
                          float delayBetweenElements, float startScale, Engine::Signal<>& settled) {
    // Must come before the scales are read, or a restart would take a half-grown scale as final.
    Complete();
    float time = animationTime;
    for (const auto& ref : elements) {
        auto* element = ref.Get();
        if (!element || !element->ActiveInHierarchy()) continue;
        auto& transform = element->GetTransform();
        const glm::vec3 finalScale = transform.LocalScale();
        transform.SetLocalScale(finalScale * startScale);
        Engine::Ref<Engine::GameObject> target(element);
        auto tween = Engine::Tween::LocalScale(transform, finalScale, time);
        tween.SetEase(Engine::Ease::OutBack).SetUnscaled().OnComplete([&settled, target, finalScale] {
            if (target) target->GetTransform().SetLocalScale(finalScale);
            settled.Execute();
        });
        _running.push_back(std::move(tween));
        // Reached only for popped elements, so skipped ones leave no gap: 0.5 s with a 0.2 s delay
        // gives 0.5, 0.7, 0.9.
        time += delayBetweenElements;
    }
}

void ElementsPopup::Complete() {
    // The list is emptied first because completions run inside the loop and may start a new popup.
    auto running = std::move(_running);
    _running.clear();
    for (auto& tween : running)
        if (tween.IsActive()) tween.Kill(true);
}

void ElementsPopup::Stop() {
    auto running = std::move(_running);
    _running.clear();
    for (auto& tween : running)
        if (tween.IsActive()) tween.Kill();
}

} // namespace Vellum::UI
