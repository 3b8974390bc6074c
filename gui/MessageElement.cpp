/*
 * Takes one notice from its text to its removal. Init() fills the label and starts a timer; when
 * it fires, the hide clip is triggered, or at the lowest quality level Kill() is called directly.
 * Hide() is the early way out.
 */
#include "gui/MessageElement.h"

#include "common/extensions/ComponentExtensions.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/QualitySettings.h"

namespace Vellum::Gui {

namespace {
// The lowest quality level plays no notice animations.
bool Animated() {
    return Engine::QualitySettings::GetQualityLevel() != 0;
}
} // namespace

void MessageElement::Init(const std::string& text, float time, std::optional<Engine::Color> color) {
    if (auto* label = _messageText.Get()) {
        label->SetText(text);
        if (color) label->SetColor(*color);
    }
    using Quillon::Common::Extensions::ComponentExtensions::StartBehaviourTimer;
    // The timer may fire after the notice has been destroyed; the Ref is then empty and the
    // callback does nothing.
    Engine::Ref<MessageElement> self(this);
    // The choice is made once for the timer, so a later change of quality does not affect a notice
    // already showing.
    if (Animated()) {
        if (auto* animator = _animator.Get()) animator->SetTrigger(c_ShowTrigger);
        _timer = StartBehaviourTimer(Engine::Ref<Engine::Component>(this), time, false, true, [self] {
            if (!self) return;
            if (auto* animator = self->_animator.Get()) animator->SetTrigger(c_HideTrigger);
        });
    } else {
        _timer = StartBehaviourTimer(Engine::Ref<Engine::Component>(this), time, false, true, [self] {
            if (self) self->Kill();
        });
    }
}

void MessageElement::Hide() {
    if (_isHiding) return;
    _isHiding = true;
    if (Animated()) {
        if (auto* animator = _animator.Get()) animator->SetTrigger(c_QuickHideTrigger);
    } else {
        Kill();
    }
}

// More than one path leads here, the clip event, the timer and Hide(), so an object already
// destroyed is left alone.
void MessageElement::Kill() {
    if (!GetGameObject().IsDestroyed()) Engine::GameObject::Destroy(&GetGameObject());
}

void MessageElement::Describe(Engine::TypeBuilder<MessageElement>& t) {
    t.Field("_messageText", &MessageElement::_messageText).Field("_animator", &MessageElement::_animator);
}

} // namespace Vellum::Gui
