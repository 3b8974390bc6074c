#pragma once

#include "engine/core/GameObject.h"
#include "engine/reactive/Signal.h"
#include "engine/services/Tween.h"

#include <vector>

namespace Vellum::UI {

// Pops elements into place one after another: every active element starts at `startScale`
// times its scale and eases out-back to it on unscaled time, the k-th popped one taking
// `animationTime + k * delayBetweenElements` seconds; `settled` is raised as each one lands.
// Components that pop things own one and Stop it when they are destroyed, because the tweens
// belong to the elements while their completions reach back into the owner.
class ElementsPopup {
public:
    void Start(const std::vector<Engine::Ref<Engine::GameObject>>& elements, float animationTime,
               float delayBetweenElements, float startScale, Engine::Signal<>& settled);
    // Ends every running element tween at its final scale (running the completions).
    void Complete();
    // Ends them where they are, without completing.
    void Stop();

private:
    std::vector<Engine::Tween> _running;
};

} // namespace Vellum::UI
