#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
class Animator;
} // namespace Engine

namespace Vellum::Gui {

// One notice of the screen messages: shows its text, hides itself after a while. Its hide
// clips end with an event that calls Kill(). At the lowest quality level there is no
// animation: the notice is simply removed.
class MessageElement : public Engine::Component {
public:
    static constexpr const char* c_ShowTrigger = "show";
    static constexpr const char* c_HideTrigger = "hide";
    static constexpr const char* c_QuickHideTrigger = "quick_hide";

    // Shows `text` (in `color`, if given) and hides it after `time` seconds of unscaled time.
    void Init(const std::string& text, float time, std::optional<Engine::Color> color = std::nullopt);
    // Hides at once (a notice pushed out by newer ones); ignored while already hiding.
    void Hide();
    // Removes the notice's object.
    void Kill();

    bool IsHiding() const { return _isHiding; }
    Engine::Text* Label() const { return _messageText.Get(); }

    static void Describe(Engine::TypeBuilder<MessageElement>& t);

    // editor-set
    Engine::Ref<Engine::Text> _messageText;
    Engine::Ref<Engine::Animator> _animator;

private:
    bool _isHiding = false;
    Engine::RoutineHandle _timer;
};

} // namespace Vellum::Gui
