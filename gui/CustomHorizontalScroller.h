#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/EventData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::Gui {

// Turns horizontal drags on a UI area into an endless scroll position in [0, 1) with momentum,
// a magnet that settles it on a point, taps recognised as clicks, and short slow flicks taken
// as requests for the next card. Whatever shows the cards reads NormalizedValue every frame.
//
// Drag rule: a movement that is mostly sideways counts with its whole length, signed like its
// horizontal part (so diagonal swipes scroll as far as they travel, in the direction they go);
// a mostly vertical one counts with its horizontal part only.
class CustomHorizontalScroller : public Engine::Component,
                                 public Engine::IPointerDownHandler,
                                 public Engine::IPointerUpHandler,
                                 public Engine::IBeginDragHandler,
                                 public Engine::IDragHandler,
                                 public Engine::IEndDragHandler {
public:
    // Drags are measured against this screen width at the reference density.
    static constexpr float kReferenceWidth = 1920.0f;

    CustomHorizontalScroller() = default;

    float NormalizedValue() const { return _normalizedValue; }
    void SetNormalizedValue(float value);
    float Velocity() const { return _velocity; }
    bool Dragging() const { return _dragging; }
    bool UseMagnet() const { return _useMagnet; }
    float MagnetPosition() const { return _magnetPosition; }
    // Fast and not dragging: no magnet and no card step.
    bool HighVelocity() const;
    // The latest drag movement in screen-independent units.
    float DragDelta() const;

    // Clamps `pos` to [0, 1] and turns the magnet on.
    void SetMagnetPosition(float pos);
    // The shortest signed distance to the magnet point around the loop, limited to the magnet
    // power; 0 with the magnet off.
    float CalculateMagneticOffset() const;
    // The shortest signed distance from `from` to `to` around the loop of length 1.
    static float LoopDistance(float from, float to);

    // The release position of a tap (z = 0).
    Engine::Signal<glm::vec3>& Click() { return _click; }
    // +1 or -1 (0 when standing still): a short slow flick asks for the next card that way.
    Engine::Signal<int>& ScrollToNext() { return _scrollToNext; }

    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    void LateUpdate() override;

    static void Describe(Engine::TypeBuilder<CustomHorizontalScroller>& t);

    // Editor-set tuning.
    float _clickThreshold = 0;
    float _clickTime = 0;
    float _smallScrollTime = 0.5f;
    float _sensitivity = 0;
    float _inertia = 0;
    float _highVelocityThreshold = 0;
    float _dragForce = 0;
    bool _useMagnet = false;
    float _magnetPower = 0;
    float _decelerationRate = 1;
    float _magnetPosition = 0;

private:
    static float Wrap(float value);
    // Pixels to screen-independent units.
    static float PixelsToUnits(float pixels);

    float _normalizedValue = 0;
    float _velocity = 0;
    double _startClickTime = 0;
    glm::vec2 _startClickPos{0.0f};
    float _dragDelta = 0;
    bool _dragging = false;
    Engine::Signal<glm::vec3> _click;
    Engine::Signal<int> _scrollToNext;
};

} // namespace Vellum::Gui
