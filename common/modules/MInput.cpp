/*
 * Subscribes seven separate gesture readers to the pointer signals of one InputSurface and
 * publishes what they recognise on a shared CInput contract. A press stores start points and
 * times, drags are measured against them, and the release or the end of the drag closes the
 * gesture. Frame checks and a short timer cover the moments when no pointer event arrives. The
 * handlers use _contract without a check, so OnEnable has to fetch it before anything is bound.
 * They also hold this, so their subscriptions sit in bags that OnDisable clears.
 */
#include "common/modules/MInput.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/display/Screen.h"
#include "engine/reactive/Stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>

namespace Quillon::Common {

namespace {
// Gesture times are unscaled: a paused game still reads taps and holds as the player made them.
double Now() {
    return Engine::Time::UnscaledTime();
}
// Frame times add up in steps; a press held exactly the limit must still count as within it.
constexpr double TimeTolerance = 1e-6;
} // namespace

// Finds the InputSurface on the input image's object or adds one, so a later enable reuses the
// component instead of stacking a second. Returns null when no image is set.
InputSurface* MInput::Surface() {
    Engine::Image* image = _inputImage.Get();
    if (!image) return nullptr;
    auto& go = image->GetGameObject();
    if (auto* s = go.GetComponent<InputSurface>()) return s;
    return go.AddComponent<InputSurface>();
}

// Without a surface no gesture is bound, but the contract is still given its Rect and registered.
// Registration is skipped when a CInput already resolves, as after a second enable.
void MInput::OnEnable() {
    _contract = ContractExtension::Get<CInput>(this, "");
    if (InputSurface* s = Surface()) {
        BindSwipes(*s);
        BindHold(*s);
        BindTap(*s);
        BindStaticJoystick(*s);
        BindPointerMovement(*s);
        BindDynamicJoystick(*s);
        BindDragEvents(*s);
    } else {
        ScaleDistances(); // the joysticks' binding scales even without a surface
    }
    _contract->Rect.SetValue(_inputRectTransform);
    if (!Modules::All().Resolve<CInput>()) _registration = Modules::All().Register(_contract);
}

// Emptying the bags stops events, frame ticks and the rest timer from reaching a disabled module.
// _lookBackQueue may stay filled, because StartRestChecks empties it at the next press.
void MInput::OnDisable() {
    _lifetimeDisposables.Clear();
    _horizontalRestCheck.Clear();
    _verticalRestCheck.Clear();
    _movementRestCheck.Clear();
}

// A count of zero makes the next swipe use the first-swipe sensitivity again, and its travel is
// measured from the last recorded pointer position, not from the press.
void MInput::ResetHorizontalSwipe() {
    _horizontalSwipesCount = 0;
    _swipeHorizontalDirection = SwipeDirection::None;
    _swipeStartPositionX = _currentPointerPosition.x;
}

void MInput::ResetVerticalSwipe() {
    _verticalSwipesCount = 0;
    _swipeVerticalDirection = SwipeDirection::None;
    _swipeStartPositionY = _currentPointerPosition.y;
}

// Multiplies the joystick and anchor values by screen area over ReferenceArea. At 3840 x 2160 the
// factor is 8294400 / 2073600 = 4, so a dead zone of 10 becomes 40. Swipe reset and timed tap
// distances are not scaled.
void MInput::ScaleDistances() {
    const std::int64_t area = static_cast<std::int64_t>(Engine::Screen::Width()) *
                              static_cast<std::int64_t>(Engine::Screen::Height());
    const auto scale = [area](float& d) {
        d = static_cast<float>(d / ReferenceArea * static_cast<double>(area));
    };
    scale(_sJoystickMinInputDistanceFromAnchor);
    scale(_sJoystickMaxInputDistanceFromAnchor);
    scale(_dJoystickMinInputDistanceFromAnchor);
    scale(_dJoystickMaxInputDistanceFromAnchor);
    scale(_anchorPointMaxDistance);
    scale(_anchorPointVelocity);
    if (_sJoystickMaxInputDistanceFromAnchor == 0) _sJoystickMaxInputDistanceFromAnchor = 1;
    if (_dJoystickMaxInputDistanceFromAnchor == 0) _dJoystickMaxInputDistanceFromAnchor = 1;
}

// Runs at each press; the release ends both checks. The axes share _pointerPositionTimeAgo, but
// only the horizontal check moves it forward, so the vertical one depends on the horizontal one
// staying subscribed.
void MInput::StartRestChecks() {
    _horizontalRestCheck.Clear();
    _verticalRestCheck.Clear();
    _lookBackQueue.clear();
    const double from = Now() + _pointerPositionTimeAgoTime;
    // Each frame, once the look-back time has passed since the press: a pointer that moved
    // less than the reset distance over the look-back time restarts the swipe measuring.
    _horizontalRestCheck.Add(Engine::Rx::EveryUpdate().Subscribe([this, from](long) {
        const double now = Now();
        // Removes the entries that are old enough and keeps the newest of them. With a look-back
        // time of 0.5 and entries seen at 1.0, 1.2 and 1.4, a frame at 1.75 removes two and keeps
        // the position from 1.2.
        while (!_lookBackQueue.empty() && _lookBackQueue.front().first + _pointerPositionTimeAgoTime <= now) {
            _pointerPositionTimeAgo = _lookBackQueue.front().second;
            _lookBackQueue.pop_front();
        }
        // Until then the look-back position is still the press position, so a slow start is not
        // taken for a rest.
        if (now < from) return;
        if (std::abs(_currentPointerPosition.x - _pointerPositionTimeAgo.x) < _swipeResetDistance)
            ResetHorizontalSwipe();
    }));
    _verticalRestCheck.Add(Engine::Rx::EveryUpdate().Subscribe([this, from](long) {
        if (Now() < from) return;
        if (std::abs(_currentPointerPosition.y - _pointerPositionTimeAgo.y) < _swipeResetDistance)
            ResetVerticalSwipe();
    }));
}

void MInput::BindSwipes(InputSurface& s) {
    _lifetimeDisposables.Add(s.PointerDown.Subscribe([this](const Engine::PointerEventData& e) {
        _currentPointerPosition = _pointerPositionTimeAgo = _previousDragPosition = e.Position;
        _horizontalSwipesCount = _verticalSwipesCount = 0;
        _swipeStartPositionX = e.Position.x;
        _swipeStartPositionY = e.Position.y;
        StartRestChecks();
    }));
    // Direction tracking: turning back restarts that axis's measuring.
    _lifetimeDisposables.Add(s.Drag.Subscribe([this](const Engine::PointerEventData& e) {
        const glm::vec2 p = e.Position;
        // A stored direction of None differs from both sides, so the first move after a rest
        // restarts the axis just as a turn does.
        if ((p.x > _previousDragPosition.x && _swipeHorizontalDirection != SwipeDirection::Right) ||
            (p.x < _previousDragPosition.x && _swipeHorizontalDirection != SwipeDirection::Left))
            ResetHorizontalSwipe();
        _swipeHorizontalDirection = e.Delta.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        if ((p.y > _previousDragPosition.y && _swipeVerticalDirection != SwipeDirection::Up) ||
            (p.y < _previousDragPosition.y && _swipeVerticalDirection != SwipeDirection::Down))
            ResetVerticalSwipe();
        _swipeVerticalDirection = e.Delta.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
        _previousDragPosition = p;
    }));
    // The look-back position: each drag position, the look-back time later.
    _lifetimeDisposables.Add(s.Drag.Subscribe(
        [this](const Engine::PointerEventData& e) { _lookBackQueue.emplace_back(Now(), e.Position); }));
    // Recognition. Vertical travel is measured against the screen width too.
    _lifetimeDisposables.Add(s.Drag.Subscribe([this](const Engine::PointerEventData& e) {
        _currentPointerPosition = e.Position;
        const float width = static_cast<float>(Engine::Screen::Width());
        const float height = static_cast<float>(Engine::Screen::Height());
        const float x = e.Position.x;
        const float y = e.Position.y;
        // Higher sensitivity needs less travel. On a screen 1000 wide the defaults ask for about
        // 300 first and 450 after that: a press at 100 dragged to 420 fires right, and the next
        // swipe right is due near 870.
        const float needX = _horizontalSwipesCount == 0 ? (1 - _horizontalSwipeSensitivity) * width
                                                        : (1 - _secondHorizontalSwipeSensitivity) * width;
        if (std::abs(x - _swipeStartPositionX) >= needX) {
            if (x > _swipeStartPositionX)
                _contract->OnSwipeRight.Execute();
            else
                _contract->OnSwipeLeft.Execute();
            ++_horizontalSwipesCount;
            // Travel starts over from here, so one long drag can fire several swipes, though at
            // most one per axis for each drag event.
            _swipeStartPositionX = x;
        }
        float needY = (1 - _verticalSwipeSensitivity) * width;
        // A second sensitivity of zero asks for the full screen height, where the plain formula
        // would give the full width.
        if (_verticalSwipesCount > 0)
            needY =
                _secondVerticalSwipeSensitivity == 0 ? height : (1 - _secondVerticalSwipeSensitivity) * width;
        if (std::abs(y - _swipeStartPositionY) >= needY) {
            if (y > _swipeStartPositionY)
                _contract->OnSwipeUp.Execute();
            else
                _contract->OnSwipeDown.Execute();
            ++_verticalSwipesCount;
            _swipeStartPositionY = y;
        }
    }));
    _lifetimeDisposables.Add(s.PointerUp.Subscribe([this](const Engine::PointerEventData& e) {
        _currentPointerPosition = e.Position;
        _horizontalRestCheck.Clear();
        _verticalRestCheck.Clear();
        _lookBackQueue.clear();
    }));
}

void MInput::BindHold(InputSurface& s) {
    _lifetimeDisposables.Add(s.PointerDown.Subscribe([this](const Engine::PointerEventData&) {
        _contract->OnHoldStarted.Execute();
        _contract->IsPressed.SetValue(true);
        _holdStartTime = Now();
    }));
    _lifetimeDisposables.Add(s.PointerUp.Subscribe([this](const Engine::PointerEventData&) {
        // Subtracts in double and narrows only the result, so short holds stay accurate however
        // large the clock has grown. IsPressed is still true when this is sent.
        _contract->OnHoldReleased.Execute(static_cast<float>(Now() - _holdStartTime));
        _contract->IsPressed.SetValue(false);
    }));
}

void MInput::BindTap(InputSurface& s) {
    _lifetimeDisposables.Add(s.PointerDown.Subscribe([this](const Engine::PointerEventData& e) {
        _tapDownTime = Now();
        _tapDownPosition = e.Position;
        // These taps fire at the press, before it is known whether a hold or a drag follows; only
        // OnTimedTap waits for the release.
        _contract->OnTap.Execute();
        _contract->OnTapWithPosition.Execute(e.Position);
        if (e.Position.x > static_cast<float>(Engine::Screen::Width() / 2))
            _contract->OnRightTap.Execute();
        else
            _contract->OnLeftTap.Execute();
    }));
    _lifetimeDisposables.Add(s.PointerUp.Subscribe([this](const Engine::PointerEventData& e) {
        // Both limits are inclusive. Only the press and release points are compared, so a pointer
        // that wandered off and came back can still count.
        if (Now() - _tapDownTime <= _timedTapTime + TimeTolerance &&
            glm::distance(e.Position, _tapDownPosition) <= _timedTapDistance)
            _contract->OnTimedTap.Execute();
    }));
}

// Copies the anchor's coordinate on the locked axis, so that axis adds no offset: anchor (100,
// 100) and pointer (160, 180) with OnlyX give (160, 100).
glm::vec2 MInput::Lock(glm::vec2 pointer, glm::vec2 anchor, ActiveAxes axes) {
    if (axes == ActiveAxes::OnlyY) pointer.x = anchor.x;
    if (axes == ActiveAxes::OnlyX) pointer.y = anchor.y;
    return pointer;
}

// The result's length grows from 0 at the dead zone's edge to 1 at the full distance. With 10 and
// 150, a pointer 80 to the right gives (80 - 10) / 140 = 0.5, so (0.5, 0).
glm::vec2 MInput::JoystickOutput(glm::vec2 pointer, glm::vec2 anchor, float deadZone, float fullDistance) {
    const float distance = glm::distance(pointer, anchor);
    // The test for zero matters when the dead zone is zero: the division below would otherwise be
    // 0 / 0.
    if (distance < deadZone || distance == 0) return glm::vec2(0.0f);
    const float span = fullDistance - deadZone;
    const float strength = span <= 0 ? 1.0f : std::clamp((distance - deadZone) / span, 0.0f, 1.0f);
    return (pointer - anchor) / distance * strength;
}

void MInput::BindStaticJoystick(InputSurface& s) {
    // This scales the dynamic joystick's distances as well, so BindDynamicJoystick must not call
    // it again: a second call would multiply them twice.
    ScaleDistances();
    const auto output = [this](glm::vec2 position) {
        const glm::vec2 p = Lock(position, _staticAnchor, _sJoysticActiveAxes);
        _contract->CurrentStaticJoystickInput.SetValue(JoystickOutput(
            p, _staticAnchor, _sJoystickMinInputDistanceFromAnchor, _sJoystickMaxInputDistanceFromAnchor));
    };
    // A preset anchor is read once per enable, as the midpoint of two opposite corners. The
    // pointer may land away from it, so the press alone already gives an output.
    if (_usePresetAnchorPosition) {
        if (auto* anchor = _presetAnchor.Get()) {
            const auto corners = Engine::RectTransformOf(*anchor).ScreenCorners();
            _staticAnchor = (corners[0] + corners[2]) * 0.5f;
        }
        _contract->StaticJoystickInputStartPoint.SetValue(_staticAnchor);
        _lifetimeDisposables.Add(s.PointerDown.Subscribe([this, output](const Engine::PointerEventData& e) {
            output(e.Position);
            _contract->StaticJoystickInputActive.SetValue(true);
        }));
        _lifetimeDisposables.Add(s.PointerUp.Subscribe([this](const Engine::PointerEventData&) {
            _contract->StaticJoystickInputActive.SetValue(false);
        }));
    } else {
        // Here the anchor is the press point itself, where the output would be zero, so the
        // joystick turns active only once a drag begins.
        _lifetimeDisposables.Add(s.PointerDown.Subscribe([this](const Engine::PointerEventData& e) {
            _staticAnchor = e.Position;
            _contract->StaticJoystickInputStartPoint.SetValue(_staticAnchor);
        }));
        _lifetimeDisposables.Add(s.BeginDrag.Subscribe([this](const Engine::PointerEventData&) {
            _contract->StaticJoystickInputActive.SetValue(true);
        }));
        _lifetimeDisposables.Add(s.EndDrag.Subscribe([this](const Engine::PointerEventData&) {
            _contract->StaticJoystickInputActive.SetValue(false);
        }));
    }
    _lifetimeDisposables.Add(
        s.Drag.Subscribe([output](const Engine::PointerEventData& e) { output(e.Position); }));
}

void MInput::BindPointerMovement(InputSurface& s) {
    _lifetimeDisposables.Add(s.PointerDown.Subscribe(
        [this](const Engine::PointerEventData& e) { _movementLastPosition = e.Position; }));
    _lifetimeDisposables.Add(s.Drag.Subscribe([this](const Engine::PointerEventData& e) {
        _contract->CurrentPointerMovement.SetValue(e.Position - _movementLastPosition);
        _movementLastPosition = e.Position;
        // A pointer that rests for 10 ms has no movement.
        _movementRestCheck.Clear();
        // The bag holds one timer at a time. Each drag replaces the pending one, so the zero is
        // written only after a real pause.
        _movementRestCheck.Add(Engine::Rx::Timer(0.01, true).Subscribe([this](const Engine::Unit&) {
            _contract->CurrentPointerMovement.SetValue(glm::vec2(0.0f));
        }));
    }));
    _lifetimeDisposables.Add(s.PointerUp.Subscribe([this](const Engine::PointerEventData&) {
        _movementRestCheck.Clear();
        _contract->CurrentPointerMovement.SetValue(glm::vec2(0.0f));
    }));
}

void MInput::BindDynamicJoystick(InputSurface& s) {
    _lifetimeDisposables.Add(s.PointerDown.Subscribe([this](const Engine::PointerEventData& e) {
        _dynamicAnchor = _dynamicPointer = e.Position;
        _contract->DynamicJoystickInputStartPoint.SetValue(_dynamicAnchor);
    }));
    _lifetimeDisposables.Add(s.BeginDrag.Subscribe(
        [this](const Engine::PointerEventData&) { _contract->DynamicJoystickInputActive.SetValue(true); }));
    _lifetimeDisposables.Add(s.EndDrag.Subscribe([this](const Engine::PointerEventData&) {
        _contract->DynamicJoystickInputActive.SetValue(false);
        _contract->CurrentDynamicJoystickInput.SetValue(glm::vec2(0.0f));
    }));
    _lifetimeDisposables.Add(s.Drag.Subscribe([this](const Engine::PointerEventData& e) {
        const glm::vec2 p = Lock(e.Position, _dynamicAnchor, _dJoysticActiveAxes);
        // Keeps the locked position, so the frame step below moves the anchor along the free axis
        // only.
        _dynamicPointer = p;
        // With a limit of 180, an anchor at 0 and a pointer at 200, the anchor lands at 200 - 90 =
        // 110. The output below is then measured from this new anchor.
        if (!_useSmoothAnchorMovement && glm::distance(p, _dynamicAnchor) > _anchorPointMaxDistance) {
            // The anchor jumps toward the pointer, to half the allowed distance from it.
            _dynamicAnchor = p + glm::normalize(_dynamicAnchor - p) * (_anchorPointMaxDistance * 0.5f);
        }
        _contract->DynamicJoystickInputStartPoint.SetValue(_dynamicAnchor);
        _contract->CurrentDynamicJoystickInput.SetValue(JoystickOutput(
            p, _dynamicAnchor, _dJoystickMinInputDistanceFromAnchor, _dJoystickMaxInputDistanceFromAnchor));
    }));
    if (_useSmoothAnchorMovement) {
        _lifetimeDisposables.Add(Engine::Rx::EveryUpdate().Subscribe([this](long) {
            if (!_contract->DynamicJoystickInputActive.Value()) return;
            const float distance = glm::distance(_dynamicPointer, _dynamicAnchor);
            if (distance <= _anchorPointMaxDistance) return;
            // Steps toward the pointer by at most _anchorPointVelocity per frame, and min prevents
            // overshooting. With 7 and a limit of 180, a distance of 200 shrinks to 193, 186 and
            // 179, then the anchor rests.
            _dynamicAnchor +=
                (_dynamicPointer - _dynamicAnchor) / distance * std::min(_anchorPointVelocity, distance);
            _contract->DynamicJoystickInputStartPoint.SetValue(_dynamicAnchor);
        }));
    }
}

// Passes positions on as they arrive, with no dead zone, axis lock or scaling, independently of
// the swipe and joystick readers.
void MInput::BindDragEvents(InputSurface& s) {
    _lifetimeDisposables.Add(s.BeginDrag.Subscribe(
        [this](const Engine::PointerEventData& e) { _contract->OnDragBegin.Execute(e.Position); }));
    _lifetimeDisposables.Add(s.Drag.Subscribe(
        [this](const Engine::PointerEventData& e) { _contract->OnDrag.Execute(e.Position); }));
    _lifetimeDisposables.Add(s.EndDrag.Subscribe(
        [this](const Engine::PointerEventData& e) { _contract->OnDragEnd.Execute(e.Position); }));
}

} // namespace Quillon::Common
