/*
 * Passes the editor-set elements and timings to _popup, which runs the effect and is given
 * _effectEnded to signal through. CancelFx ends a run with Complete, destruction with Stop.
 */
#include "ui_effects/UIWindowPopupFx.h"

#include "engine/data/TypeRegistry.h"

namespace Quillon::Common::UI {

void UIWindowPopupFx::CancelFx() {
    _popup.Complete();
}

void UIWindowPopupFx::OnDestroy() {
    _popup.Stop();
}

void UIWindowPopupFx::StartFx() {
    // Fields are read on each call, so changes made between runs count.
    _popup.Start(elements, animationTime, delayBetweenElements, startScale, _effectEnded);
}

void UIWindowPopupFx::Describe(Engine::TypeBuilder<UIWindowPopupFx>& t) {
    t.Field("animationTime", &UIWindowPopupFx::animationTime)
        .Field("delayBetweenElements", &UIWindowPopupFx::delayBetweenElements)
        .Field("startScale", &UIWindowPopupFx::startScale)
        .Field("elements", &UIWindowPopupFx::elements);
}

} // namespace Quillon::Common::UI
