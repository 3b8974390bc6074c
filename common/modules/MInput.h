#pragma once

#include "common/modules/CInput.h"
#include "common/modules/InputSurface.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <deque>
#include <memory>
#include <utility>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Quillon::Common {

// The touch-input module: reads the pointer events of one input surface (a UI image) and
// publishes taps, swipes, holds, two virtual joysticks, drag movement and raw drags on CInput.
// Joystick distances are authored for a 1920 x 1080 screen and scaled by screen area at each
// enable.
class MInput : public Engine::Component {
public:
    enum class ActiveAxes { OnlyX = 0, OnlyY = 1, BothXY = 2 };
    enum class SwipeDirection { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };
    static constexpr double ReferenceArea = 2073600.0; // 1920 x 1080

    void OnEnable() override;
    void OnDisable() override;

    void ResetHorizontalSwipe();
    void ResetVerticalSwipe();

    static void Describe(Engine::TypeBuilder<MInput>& t);

    std::shared_ptr<CInput> _contract;
    Engine::SubscriptionBag _lifetimeDisposables;

    // Editor-set.
    Engine::Ref<Engine::Image> _inputImage;
    ActiveAxes _dJoysticActiveAxes = ActiveAxes::BothXY;
    float _dJoystickMinInputDistanceFromAnchor = 10;
    float _dJoystickMaxInputDistanceFromAnchor = 150;
    float _anchorPointMaxDistance = 180;
    bool _useSmoothAnchorMovement = true;
    float _anchorPointVelocity = 7;
    ActiveAxes _sJoysticActiveAxes = ActiveAxes::BothXY;
    float _sJoystickMinInputDistanceFromAnchor = 10;
    float _sJoystickMaxInputDistanceFromAnchor = 150;
    bool _usePresetAnchorPosition = false;
    Engine::Ref<Engine::GameObject> _presetAnchor;       // a UI object: its rectangle's centre
    Engine::Ref<Engine::GameObject> _inputRectTransform; // a UI object
    float _horizontalSwipeSensitivity = 0.7f;
    float _verticalSwipeSensitivity = 0.7f;
    float _secondHorizontalSwipeSensitivity = 0.55f;
    float _secondVerticalSwipeSensitivity = 0.55f;
    float _swipeResetDistance = 100;
    float _timedTapTime = 0.3f;
    float _timedTapDistance = 40;
    float _pointerPositionTimeAgoTime = 0.5f;

    // Gesture state.
    int _horizontalSwipesCount = 0;
    int _verticalSwipesCount = 0;
    float _swipeStartPositionX = 0;
    float _swipeStartPositionY = 0;
    SwipeDirection _swipeHorizontalDirection = SwipeDirection::None;
    SwipeDirection _swipeVerticalDirection = SwipeDirection::None;
    glm::vec2 _pointerPositionTimeAgo{0.0f};
    glm::vec2 _currentPointerPosition{0.0f};

private:
    InputSurface* Surface();
    void BindSwipes(InputSurface& s);
    void BindHold(InputSurface& s);
    void BindTap(InputSurface& s);
    void BindStaticJoystick(InputSurface& s);
    void BindPointerMovement(InputSurface& s);
    void BindDynamicJoystick(InputSurface& s);
    void BindDragEvents(InputSurface& s);
    void ScaleDistances();
    void StartRestChecks();
    static glm::vec2 Lock(glm::vec2 pointer, glm::vec2 anchor, ActiveAxes axes);
    static glm::vec2 JoystickOutput(glm::vec2 pointer, glm::vec2 anchor, float deadZone, float fullDistance);

    Engine::SubscriptionBag _horizontalRestCheck;
    Engine::SubscriptionBag _verticalRestCheck;
    Engine::SubscriptionBag _movementRestCheck;
    // Drag positions waiting to become the look-back position, with the time they were seen.
    std::deque<std::pair<double, glm::vec2>> _lookBackQueue;
    glm::vec2 _previousDragPosition{0.0f};
    glm::vec2 _tapDownPosition{0.0f};
    double _tapDownTime = 0;
    double _holdStartTime = 0;
    glm::vec2 _movementLastPosition{0.0f};
    glm::vec2 _staticAnchor{0.0f};
    glm::vec2 _dynamicAnchor{0.0f};
    glm::vec2 _dynamicPointer{0.0f};
    // The contract stays registered for the whole run, even while the module is disabled.
    Engine::Subscription _registration;
};

} // namespace Quillon::Common
