#include "app/autoplay/BotHand.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace QuizBrawl::Autoplay {

glm::vec2 ButtonCentre(Engine::Selectable& button) {
    const auto corners = Engine::RectTransformOf(button.GetGameObject()).ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

bool Pressable(Engine::Selectable& button) {
    if (!button.IsInteractable()) return false;
    const Engine::RaycastResult hit = Engine::EventSystem::Raycast(ButtonCentre(button));
    for (const Engine::GameObject* o = hit.Target.Get(); o; o = o->Parent())
        if (o == &button.GetGameObject()) return true;
    return false;
}

bool BotHand::Tap(glm::vec2 screenPoint) {
    if (Busy()) return false;
    _tapAt = screenPoint;
    _framesHeld = 0;
    Engine::Input::ReportPointerMove(screenPoint);
    Engine::Input::ReportPointerDown(screenPoint);
    return true;
}

bool BotHand::Press(Engine::Key key) {
    if (Busy()) return false;
    _key = key;
    _framesHeld = 0;
    Engine::Input::ReportKeyDown(key);
    return true;
}

void BotHand::Frame() {
    if (!Busy()) return;
    ++_framesHeld;
    if (_tapAt && _framesHeld >= TapFrames) {
        Engine::Input::ReportPointerUp(*_tapAt);
        _tapAt.reset();
    } else if (_key && _framesHeld >= 1) {
        Engine::Input::ReportKeyUp(*_key);
        _key.reset();
    }
}

void BotHand::Release() {
    if (_tapAt) Engine::Input::ReportPointerUp(*_tapAt);
    if (_key) Engine::Input::ReportKeyUp(*_key);
    _tapAt.reset();
    _key.reset();
}

} // namespace QuizBrawl::Autoplay
