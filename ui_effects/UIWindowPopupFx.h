#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Signal.h"
#include "ui_effects/ElementsPopup.h"

#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Quillon::Common::UI {

// Pops a window's elements into place: every active element starts at `startScale` times its
// scale and eases out-back to it; the k-th popped element takes animationTime +
// k * delayBetweenElements seconds (unscaled, like the GUI's own transitions).
class UIWindowPopupFx : public Engine::Component {
public:
    float animationTime = 0.5f;
    float delayBetweenElements = 0.2f;
    float startScale = 0.3f;
    std::vector<Engine::Ref<Engine::GameObject>> elements; // editor-set

    // Raised each time one element has settled.
    Engine::Signal<>& EffectEnded() { return _effectEnded; }

    void StartFx();
    // Ends every running element tween at its final scale.
    void CancelFx();

    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<UIWindowPopupFx>& t);

private:
    Vellum::UI::ElementsPopup _popup;
    Engine::Signal<> _effectEnded;
};

} // namespace Quillon::Common::UI
