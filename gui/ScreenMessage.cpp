/*
 * Shows short notices and the state of a network wait on one panel. The three text calls end in
 * ShowText(), which copies the template under the layout root, hides the surplus, stacks the rest
 * and slides the stack up. ShowConnection() works apart from this, counting open waits and passing
 * the result to the connection line.
 */
#include "gui/ScreenMessage.h"

#include "common/extensions/SceneObjectExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/QualitySettings.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Vellum::Gui::Controllers {

void ScreenMessage::ShowAlert(const std::string& text) {
    ShowText(text, std::nullopt);
}

void ScreenMessage::ShowMessage(const std::string& text) {
    ShowText(text, Engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void ScreenMessage::ShowWarning(const std::string& text, float delay) {
    if (delay > 0) {
        StartRoutine(DelayedWarning(text, delay));
        return;
    }
    ShowText(text, c_WarningColor);
}

// The text is taken by value because the routine outlives the caller's string. The delay of -1
// makes the second ShowWarning() call show it at once instead of waiting again.
Engine::Routine ScreenMessage::DelayedWarning(std::string text, float delay) {
    co_await Engine::Wait::RealSeconds{delay};
    ShowWarning(text, -1.0f);
}

Engine::RectTransform* ScreenMessage::LayoutRoot() const {
    return _layoutRoot ? &Engine::RectTransformOf(*_layoutRoot) : nullptr;
}

// Measured on the template, so all notices are spaced alike whatever their text. Without a
// template it is 0.
float ScreenMessage::NoticeHeight() const {
    auto* notice = _messageTemplate.Get();
    return notice ? Engine::RectTransformOf(notice->GetGameObject()).Rect().height : 0.0f;
}

std::vector<MessageElement*> ScreenMessage::Notices() const {
    std::vector<MessageElement*> out;
    if (!_layoutRoot) return out;
    for (auto* child : _layoutRoot->Children())
        if (auto* notice = child->GetComponent<MessageElement>()) out.push_back(notice);
    return out;
}

// Without a colour the copy keeps the one authored in the template.
void ScreenMessage::ShowText(const std::string& text, std::optional<Engine::Color> color) {
    auto* notice = _messageTemplate.Get();
    auto* root = _layoutRoot.Get();
    if (!notice || !root) return;
    auto* copy =
        Quillon::Common::Extensions::SceneObjectExtensions::InstantiateInParent(*notice, root, false);
    if (copy) copy->Init(text, _showInfoDuration, color);

    // Only the newest notices stay; older ones (already hiding ones counted) are told to go.
    const auto children = root->Children();
    // Children run from oldest to newest. With 5 children and a maximum of 3 the excess is 2, so
    // indices 0 and 1 are hidden. The count is cast to a signed type because below the maximum the
    // result is negative and the loop must not run.
    const int excess = static_cast<int>(children.size()) - _maxMessages;
    for (int i = 0; i < excess; ++i)
        if (auto* old = children[static_cast<std::size_t>(i)]->GetComponent<MessageElement>()) old->Hide();
    ArrangeNotices();

    if (Engine::QualitySettings::GetQualityLevel() == 0) return;
    // Two slides at once would both write the layout's position.
    _slideMessagesUp.Stop();
    auto* layout = LayoutRoot();
    // The new notice pushes older ones up by one height, so the layout starts one height lower and
    // they appear to stay put when the slide begins. Starting from the current position lets an
    // interrupted slide continue without a jump.
    const glm::vec2 from = layout->AnchoredPosition() - glm::vec2(0.0f, NoticeHeight());
    _slideMessagesUp = StartRoutine(SlideMessagesUp(from, _defaultMessagesPosition, _slideUpDuration));
}

void ScreenMessage::ArrangeNotices() {
    // Newest at the bottom, older ones stacked above it, one notice height apart.
    auto* root = _layoutRoot.Get();
    if (!root) return;
    const float height = NoticeHeight();
    std::vector<Engine::GameObject*> live;
    // Destroyed children are left out so that they leave no gap. Three live notices of height 40
    // get y values of 80, 40 and 0.
    for (auto* child : root->Children())
        if (!child->IsDestroyed()) live.push_back(child);
    for (std::size_t i = 0; i < live.size(); ++i)
        Engine::RectTransformOf(*live[i]).SetAnchoredPosition(
            {0.0f, height * static_cast<float>(live.size() - 1 - i)});
}

// Done each frame so that the stack closes up after a notice is removed.
void ScreenMessage::LateUpdate() {
    GuiController::LateUpdate();
    ArrangeNotices();
}

Engine::Routine ScreenMessage::SlideMessagesUp(glm::vec2 from, glm::vec2 to, float time) {
    float timePass = 0.0f;
    while (true) {
        // A duration of zero or less gives 2, which jumps to the target and ends in the first
        // pass. Otherwise the loop runs until the fraction exceeds 1: with a duration of 0.5 and
        // frames of 0.2 it is 0, 0.4, 0.8 and 1.2, and the last is clamped so the layout lands
        // exactly on the target.
        const float fraction = time > 0 ? timePass / time : 2.0f;
        if (auto* layout = LayoutRoot()) {
            const float k = std::clamp(fraction, 0.0f, 1.0f);
            layout->SetAnchoredPosition(from + (to - from) * k);
        }
        if (fraction > 1.0f) break;
        timePass += static_cast<float>(Engine::Time::UnscaledDeltaTime());
        co_await Engine::Wait::NextFrame{};
    }
    _slideMessagesUp = Engine::RoutineHandle();
}

void ScreenMessage::ShowConnection(bool connecting, const std::string& text) {
    if (connecting) {
        ++_retainCount;
        AnimateOpen();
        if (auto* line = _connectionElement.Get()) line->Show(_retainCount > 0, text);
        return;
    }
    --_retainCount;
    Engine::Ref<ScreenMessage> self(this);
    // Set before AnimateClose() so that it is in place however soon closing ends. The count is
    // read when the callback runs, so a wait started in the meantime is still seen.
    OnClose = [self, text] {
        if (!self) return;
        if (auto* line = self->_connectionElement.Get()) line->Show(self->_retainCount > 0, text);
        // A close animation that fades the group would otherwise leave later notices invisible.
        if (auto* group = self->CanvasGroup()) group->SetAlpha(1.0f);
    };
    AnimateClose();
}

void ScreenMessage::Dispose() {
    // Delayed warnings and the slide end with the panel.
    StopAllRoutines();
    _slideMessagesUp = Engine::RoutineHandle();
    GuiController::Dispose();
}

// The field names are the keys under which settings are stored, so they must stay in step with the
// content.
void ScreenMessage::Describe(Engine::TypeBuilder<ScreenMessage>& t) {
    t.Inherit<GuiController>()
        .Field("_maxMessages", &ScreenMessage::_maxMessages)
        .Field("_messageTemplate", &ScreenMessage::_messageTemplate)
        .Field("_layoutRoot", &ScreenMessage::_layoutRoot)
        .Field("_showInfoDuration", &ScreenMessage::_showInfoDuration)
        .Field("_slideUpDuration", &ScreenMessage::_slideUpDuration)
        .Field("_defaultMessagesPosition", &ScreenMessage::_defaultMessagesPosition)
        .Field("_connectionElement", &ScreenMessage::_connectionElement);
}

} // namespace Vellum::Gui::Controllers
