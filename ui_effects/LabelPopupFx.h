#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/services/Tween.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Quillon::Common::UI {

// Pops its label in (ease-out-back from `startScale` to 1), keeps it for `showDuration` and
// pops it out (ease-in-back to 0), then switches its object off. Runs by itself on every
// enable; all on game time.
class LabelPopupFx : public Engine::Component {
public:
    float animationTime = 0.5f;
    float showDuration = 1.0f;
    float startScale = 0.3f;

    void ShowFx();
    void HideFx();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Engine::TypeBuilder<LabelPopupFx>& t);

private:
    void StopRunning();
    Engine::Awaitable<> HoldThenHide();

    Engine::Tween _tween;
    Engine::Awaitable<> _hold;
};

} // namespace Quillon::Common::UI
