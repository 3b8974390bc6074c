#pragma once

#include "engine/core/Object.h"

#include <glm/vec2.hpp>

namespace Engine {

class Canvas;
class GameObject;
class Graphic;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// The topmost graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> Target;
    Ref<Graphic> HitGraphic;
    Ref<Canvas> HitCanvas;
    glm::vec2 ScreenPosition{0.0f};
    int SortingOrder = 0;
    int DrawIndex = -1; // place in the draw list; higher is on top
    bool IsValid() const { return static_cast<bool>(Target); }
};

// The state of the one pointer the event system follows, handed to every handler.
struct PointerEventData {
    static constexpr int MouseId = -1; // touches count from 0

    int PointerId = MouseId;
    PointerButton Button = PointerButton::Left;
    glm::vec2 Position{0.0f};      // screen pixels, origin lower-left
    glm::vec2 Delta{0.0f};         // since the previous pointer event
    glm::vec2 PressPosition{0.0f}; // where the current press began
    bool IsPressed = false;
    bool Dragging = false;
    int ClickCount = 0;   // consecutive clicks on the same object, this one included
    double ClickTime = 0; // unscaled time of the last click
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;
    Ref<GameObject> PointerEnter; // innermost hovered object
    Ref<GameObject> PointerPress; // the object that took the press
    Ref<GameObject> PointerDrag;  // the object that takes the drag
};

// Components receive pointer events by implementing these. The event system finds the
// receiver by walking up from the hit object to the first one with an active and enabled
// component implementing the interface, and calls every such component on that object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
// Enter and exit go to every object along the hovered chain (hit object and its ancestors)
// as the chain changes, innermost first.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace Engine
