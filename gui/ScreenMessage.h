#pragma once

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "gui/ConnectionElement.h"
#include "gui/GuiController.h"
#include "gui/MessageElement.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
class RectTransform;
} // namespace Engine

namespace Vellum::Gui::Controllers {

// The persistent panel of short notices stacked at the top of the screen, each hiding itself
// after a few seconds, plus the connection line for network waits. Reached through the GUI
// manager's ShowAlert / ShowWarning / ShowMessage / ShowConnection.
class ScreenMessage : public GuiController {
public:
    static inline const Engine::Color c_WarningColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    // A notice in the template's own text colour.
    void ShowAlert(const std::string& text);
    // A notice in white.
    void ShowMessage(const std::string& text);
    // A notice in yellow; with a positive delay it appears after that many seconds of
    // unscaled time, unless the panel is disposed first.
    void ShowWarning(const std::string& text, float delay);
    // The start (true) or end (false) of a wait; the line shows while more waits started than
    // ended.
    void ShowConnection(bool connecting, const std::string& text);

    void Dispose() override;
    void LateUpdate() override;

    int RetainCount() const { return _retainCount; }
    bool IsSliding() const { return _slideMessagesUp.IsRunning(); }
    // The notices under the layout root, oldest first.
    std::vector<MessageElement*> Notices() const;
    Engine::RectTransform* LayoutRoot() const;

    static void Describe(Engine::TypeBuilder<ScreenMessage>& t);

    // editor-set
    int _maxMessages = 5;
    Engine::Ref<MessageElement> _messageTemplate;
    Engine::Ref<Engine::GameObject> _layoutRoot;
    float _showInfoDuration = 3.0f;
    float _slideUpDuration = 0.25f;
    glm::vec2 _defaultMessagesPosition{0.0f, 440.0f};
    Engine::Ref<ConnectionElement> _connectionElement;

private:
    void ShowText(const std::string& text, std::optional<Engine::Color> color);
    float NoticeHeight() const;
    void ArrangeNotices();
    Engine::Routine SlideMessagesUp(glm::vec2 from, glm::vec2 to, float time);
    Engine::Routine DelayedWarning(std::string text, float delay);

    int _retainCount = 0;
    Engine::RoutineHandle _slideMessagesUp;
};

} // namespace Vellum::Gui::Controllers
