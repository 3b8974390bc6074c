#include "gui/GuiControllerBase.h"

#include "engine/core/GameObject.h"

namespace Vellum::Gui {

void GuiControllerBase::Setup(DisplayMode displayMode) {
    _displayMode = displayMode;
    if (InOwnCanvas()) {
        auto* canvas = GetComponent<Engine::Canvas>();
        if (!canvas) {
            canvas = GetGameObject().AddComponent<Engine::Canvas>();
            canvas->SetAdditionalShaderChannels(Engine::ShaderChannels::TexCoord1 |
                                                Engine::ShaderChannels::TexCoord2 |
                                                Engine::ShaderChannels::TexCoord3);
        }
        _canvas = canvas;
    }
    // A pooled GUI closed while hidden comes back with its canvas off (or moved aside):
    // every show starts visible.
    if (_isHidden) Hide(false);
}

void GuiControllerBase::Hide(bool hidden) {
    _isHidden = hidden;
    // Without a canvas the object stays active and is parked 5000 units to the right; showing it
    // again puts the anchored position at zero, wherever it was before.
    if (auto* canvas = _canvas.Get())
        canvas->SetEnabled(!hidden);
    else
        ThisRectTransform().SetAnchoredPosition(hidden ? glm::vec2(5000.0f, 0.0f) : glm::vec2(0.0f));
    OnHide(hidden);
    _hiddenStateChanged.Execute(hidden);
}

} // namespace Vellum::Gui
