/*
 * Turns pointer events into a looping scroll position. The handlers record the press and the
 * latest movement, and LateUpdate turns them into velocity and position. While a drag lasts the
 * velocity follows the pointer; after release it decays, and the magnet may pull the position to
 * its point. OnEndDrag is the one handler that changes the velocity, scaling what the last
 * LateUpdate left.
 */
#include "gui/CustomHorizontalScroller.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Screen.h"

#include <algorithm>
#include <cmath>

namespace Vellum::Gui {

void CustomHorizontalScroller::Describe(Engine::TypeBuilder<CustomHorizontalScroller>& t) {
    t.Field("_clickThreshold", &CustomHorizontalScroller::_clickThreshold)
        .Field("_clickTime", &CustomHorizontalScroller::_clickTime)
        .Field("_smallScrollTime", &CustomHorizontalScroller::_smallScrollTime)
        .Field("_sensitivity", &CustomHorizontalScroller::_sensitivity)
        .Field("_inertia", &CustomHorizontalScroller::_inertia)
        .Field("_highVelocityThreshold", &CustomHorizontalScroller::_highVelocityThreshold)
        .Field("_dragForce", &CustomHorizontalScroller::_dragForce)
        .Field("_useMagnet", &CustomHorizontalScroller::_useMagnet)
        .Field("_magnetPower", &CustomHorizontalScroller::_magnetPower)
        .Field("_decelerationRate", &CustomHorizontalScroller::_decelerationRate)
        .Field("_magnetPosition", &CustomHorizontalScroller::_magnetPosition);
}

// 1.25 becomes 0.25 and -0.25 becomes 0.75. A tiny negative value can round to exactly 1, which is
// turned into 0 to keep the range half open.
float CustomHorizontalScroller::Wrap(float value) {
    float wrapped = value - std::floor(value);
    if (wrapped >= 1.0f) wrapped = 0.0f; // floor rounding just below an integer
    return wrapped;
}

void CustomHorizontalScroller::SetNormalizedValue(float value) {
    _normalizedValue = Wrap(value);
}

// The same pixel movement counts twice as much on a screen 960 pixels wide as on one of 1920. An
// unknown density falls back to the reference one, and the width is held at 1 or more so the
// division is defined.
float CustomHorizontalScroller::PixelsToUnits(float pixels) {
    const float dpi = Engine::Screen::Dpi() > 0 ? Engine::Screen::Dpi() : Engine::Screen::kReferenceDpi;
    const float width = static_cast<float>(std::max(1, Engine::Screen::Width()));
    return pixels * kReferenceWidth / (dpi * width);
}

bool CustomHorizontalScroller::HighVelocity() const {
    return std::abs(_velocity) >= _highVelocityThreshold && !_dragging;
}

float CustomHorizontalScroller::DragDelta() const {
    return PixelsToUnits(_dragDelta);
}

void CustomHorizontalScroller::SetMagnetPosition(float pos) {
    _magnetPosition = std::clamp(pos, 0.0f, 1.0f);
    _useMagnet = true;
}

float CustomHorizontalScroller::LoopDistance(float from, float to) {
    float d = to - from;
    // From 0.9 to 0.1 the plain difference is -0.8, which becomes +0.2 across the seam. Only one
    // turn is corrected, so both values must lie within [0, 1].
    if (std::abs(d) >= 0.5f) d -= d > 0 ? 1.0f : -1.0f;
    return d;
}

float CustomHorizontalScroller::CalculateMagneticOffset() const {
    if (!_useMagnet) return 0.0f;
    return std::clamp(LoopDistance(_normalizedValue, _magnetPosition), -_magnetPower, _magnetPower);
}

// A press counts as dragging before any movement. The next LateUpdate then sees a zero delta and
// sets the velocity to zero, so touching a moving strip stops it.
void CustomHorizontalScroller::OnPointerDown(const Engine::PointerEventData& eventData) {
    _startClickTime = Engine::Time::GameTime();
    _startClickPos = eventData.Position;
    _useMagnet = false;
    _dragging = true;
    _dragDelta = 0;
}

void CustomHorizontalScroller::OnPointerUp(const Engine::PointerEventData& eventData) {
    _dragging = false;
    const double held = Engine::Time::GameTime() - _startClickTime;
    const glm::vec2 travel = eventData.Position - _startClickPos;
    // The travel is compared squared, so a threshold of 100 allows a movement of 10 pixels.
    if (held <= _clickTime && travel.x * travel.x + travel.y * travel.y <= _clickThreshold)
        _click.Execute(glm::vec3(eventData.Position, 0.0f));
}

void CustomHorizontalScroller::OnBeginDrag(const Engine::PointerEventData&) {}

void CustomHorizontalScroller::OnDrag(const Engine::PointerEventData& eventData) {
    const glm::vec2 d = eventData.Delta;
    // A movement of (-4, 3) counts as -5, while (3, -4) counts as 3.
    if (std::abs(d.y) < std::abs(d.x))
        _dragDelta = std::copysign(std::sqrt(d.x * d.x + d.y * d.y), d.x);
    else
        _dragDelta = d.x;
}

void CustomHorizontalScroller::OnEndDrag(const Engine::PointerEventData&) {
    _dragDelta = 0;
    _velocity *= _dragForce;
    const double since = Engine::Time::GameTime() - _startClickTime;
    // The time runs from the press, not from the start of the drag, and the speed is tested after
    // the scaling above. The magnet is switched on once the subscribers have run, so it pulls to a
    // point they may just have set.
    if (std::abs(_velocity) < _highVelocityThreshold && since < _smallScrollTime) {
        _scrollToNext.Execute(_velocity > 0 ? 1 : (_velocity < 0 ? -1 : 0));
        _useMagnet = true;
    }
    _dragging = false;
}

void CustomHorizontalScroller::LateUpdate() {
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    if (_dragging) {
        _velocity = -PixelsToUnits(_dragDelta); // dragging left scrolls forward
        _normalizedValue = Wrap(_normalizedValue + dt * _velocity * _sensitivity);
        // Consumed here, so a frame without a new drag event reads as the pointer standing still.
        _dragDelta = 0;
        return;
    }
    float pull = LoopDistance(_normalizedValue, _magnetPosition);
    float tau = _inertia;
    if (HighVelocity() || !_useMagnet) {
        pull = 0;
    } else {
        // The magnet shortens the decay time to an eighth, so leftover momentum fades quickly
        // while the pull takes over. With inertia 0.4 and a 0.02 second frame, the velocity loses
        // 40% per frame here and 5% without the magnet.
        tau = _inertia * 0.125f;
        pull *= _decelerationRate;
    }
    if (tau > 0)
        _velocity -= _velocity * dt / tau;
    else
        _velocity = 0; // no inertia: the momentum dies at once
    _velocity += pull;
    _normalizedValue = Wrap(_normalizedValue + dt * _velocity);
}

} // namespace Vellum::Gui
