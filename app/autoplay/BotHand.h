#pragma once

#include "engine/display/Input.h"

#include <glm/vec2.hpp>

#include <optional>

namespace Engine {
class Selectable;
}

namespace QuizBrawl::Autoplay {

// Where a button is for a finger: the centre of its rectangle in screen pixels (origin lower
// left), and whether a tap there would reach it now: it is interactable (own flag, canvas
// groups, active and enabled) and the topmost hit at its centre is the button or a part of it
// (nothing drawn above covers it: a dialog, the modal blocker, the fade cover).
glm::vec2 ButtonCentre(Engine::Selectable& button);
bool Pressable(Engine::Selectable& button);

// The bot's finger and keyboard. Everything goes in through the platform's door, Engine::Input,
// as the desktop backend reports a mouse or a key: a tap is a press at a point held for a few
// frames and released at the same point; a key press goes down and comes up a frame later.
// One gesture at a time; Frame() moves a running one on and must be called once per frame,
// in the input step, before the frame's updates read the keys.
class BotHand {
public:
    static constexpr int TapFrames = 3;

    bool Busy() const { return _tapAt.has_value() || _key.has_value(); }
    // False (and nothing sent) while a gesture is running.
    bool Tap(glm::vec2 screenPoint);
    bool Press(Engine::Key key);
    void Frame();
    // Lets go of anything held.
    void Release();

private:
    std::optional<glm::vec2> _tapAt;
    std::optional<Engine::Key> _key;
    int _framesHeld = 0;
};

} // namespace QuizBrawl::Autoplay
