#pragma once

#include "common/Contract.h"
#include "engine/core/Object.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}

namespace Quillon::Common {

// The touch-input module's contract: gestures of one input surface, in screen pixels with
// y growing upward.
class CInput : public Contract<CInput> {
public:
    CONTRACT_OUTPUT("A pointer went down on the input surface")
    Engine::Signal<> OnTap;
    CONTRACT_OUTPUT("A pointer went down on the left half of the screen")
    Engine::Signal<> OnLeftTap;
    CONTRACT_OUTPUT("A pointer went down on the right half of the screen")
    Engine::Signal<> OnRightTap;
    CONTRACT_OUTPUT("A quick tap: released soon and near where it went down")
    Engine::Signal<> OnTimedTap;
    CONTRACT_OUTPUT("The position of each pointer-down")
    Engine::Signal<glm::vec2> OnTapWithPosition;
    CONTRACT_OUTPUT("Swipes")
    Engine::Signal<> OnSwipeUp;
    Engine::Signal<> OnSwipeDown;
    Engine::Signal<> OnSwipeLeft;
    Engine::Signal<> OnSwipeRight;
    CONTRACT_OUTPUT("A pointer went down")
    Engine::Signal<> OnHoldStarted;
    CONTRACT_OUTPUT("It went up; the seconds it was held")
    Engine::Signal<float> OnHoldReleased;
    CONTRACT_OUTPUT("A pointer is down")
    Engine::ObservableValue<bool> IsPressed{false};
    CONTRACT_OUTPUT("Movement since the previous drag event; zero at rest or released")
    Engine::ObservableValue<glm::vec2> CurrentPointerMovement{glm::vec2(0.0f)};
    CONTRACT_OUTPUT("The static joystick")
    Engine::ObservableValue<bool> StaticJoystickInputActive{false};
    Engine::ObservableValue<glm::vec2> StaticJoystickInputStartPoint{glm::vec2(0.0f)};
    Engine::ObservableValue<glm::vec2> CurrentStaticJoystickInput{glm::vec2(0.0f)};
    CONTRACT_OUTPUT("The dynamic joystick (between drag begin and drag end)")
    Engine::ObservableValue<bool> DynamicJoystickInputActive{false};
    Engine::ObservableValue<glm::vec2> DynamicJoystickInputStartPoint{glm::vec2(0.0f)};
    Engine::ObservableValue<glm::vec2> CurrentDynamicJoystickInput{glm::vec2(0.0f)};
    CONTRACT_OUTPUT("The UI object whose rectangle is the input surface")
    Engine::ObservableValue<Engine::Ref<Engine::GameObject>> Rect;
    CONTRACT_OUTPUT("Pointer position at each drag event")
    Engine::Signal<glm::vec2> OnDragBegin;
    Engine::Signal<glm::vec2> OnDrag;
    Engine::Signal<glm::vec2> OnDragEnd;
};

} // namespace Quillon::Common
