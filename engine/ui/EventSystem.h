#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/EventData.h"

#include <glm/vec2.hpp>

#include <deque>
#include <vector>

namespace Engine {

// Finds what the pointer meets beyond the UI (objects of the 3D scene). Asked, newest first,
// only when no UI graphic takes the hit, so a UI element over a 3D object always wins.
class IWorldRaycaster {
public:
    virtual ~IWorldRaycaster() = default;
    // The object under `screenPoint`, or nullptr.
    virtual GameObject* RaycastWorld(glm::vec2 screenPoint) = 0;
};

// Turns pointer input into UI events: down, up, click, begin drag / drag / end drag, enter and
// exit. It follows one pointer at a time (the mouse, or the first touch): while a press is held,
// input from any other pointer is ignored.
//
// Hits. The topmost graphic under the pointer that is a raycast target, whose nearest canvas is
// enabled and has a GraphicRaycaster, and whose canvas groups block raycasts, takes the hit
// (top: see Canvas for draw order; later drawn is on top). It absorbs the event even when no
// handler wants it, and even when a non-interactable selectable sits there.
//
// Receivers. Each event goes to the first object, walking up from the hit object, with an
// active and enabled component implementing its handler interface. A click is an up whose hit
// leads to the same click receiver as the down did, with no drag begun in between. A drag
// begins once the pointer has moved dragThreshold pixels from the press, if a drag receiver
// was found at the down; its drag events all go to that receiver, wherever the pointer goes.
//
// Input arrives through the Inject calls, in screen pixels with the origin at the lower left
// (UiScreen::WindowToScreenPoint converts window coordinates). Injected events are queued and
// handled in the engine's input frame hook, or at once by ProcessNow().
class EventSystem : public Component {
public:
    EventSystem() = default;
    ~EventSystem() override;

    // The most recently enabled event system that is still enabled; nullptr when there is none.
    static EventSystem* Current();

    float DragThreshold() const { return _dragThreshold; }
    // Throws std::invalid_argument("pixels") when negative.
    void SetDragThreshold(float pixels);
    double MultiClickInterval() const { return _multiClickInterval; }
    void SetMultiClickInterval(double seconds);

    void InjectPointerDown(glm::vec2 screenPosition, int pointerId = PointerEventData::MouseId,
                           PointerButton button = PointerButton::Left);
    void InjectPointerMove(glm::vec2 screenPosition, int pointerId = PointerEventData::MouseId);
    void InjectPointerUp(glm::vec2 screenPosition, int pointerId = PointerEventData::MouseId);
    std::size_t PendingEvents() const { return _queue.size(); }
    // Handles every queued event now (events injected by handlers meanwhile included).
    void ProcessNow();

    // The topmost hit at a screen point, as pointer events would find it: a UI graphic, else
    // what a world raycaster finds (a hit without a graphic).
    static RaycastResult Raycast(glm::vec2 screenPoint);

    // Not owned; a raycaster must be removed before it goes.
    static void AddWorldRaycaster(IWorldRaycaster* raycaster);
    static void RemoveWorldRaycaster(IWorldRaycaster* raycaster);

    const PointerEventData& Pointer() const { return _pointer; }
    // Whether the pointer was over a UI hit at its last event.
    bool IsPointerOverUi() const { return static_cast<bool>(_pointer.PointerCurrentRaycast.HitGraphic); }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class EventKind { Down, Move, Up };
    struct Injected {
        EventKind kind;
        glm::vec2 position;
        int pointerId;
        PointerButton button;
    };

    void Handle(const Injected& event);
    void Down(glm::vec2 position, int pointerId, PointerButton button);
    void Move(glm::vec2 position, int pointerId);
    void Up(glm::vec2 position, int pointerId);
    void MoveTo(glm::vec2 position);
    void SetHovered(GameObject* target);
    void CancelPress();

    std::deque<Injected> _queue;
    bool _processing = false;
    PointerEventData _pointer;
    std::vector<Ref<GameObject>> _hovered; // the hit object and its ancestors, innermost first
    Ref<GameObject> _clickTarget;
    Ref<GameObject> _upTarget;
    Ref<GameObject> _lastClicked;
    float _dragThreshold = 10.0f;
    double _multiClickInterval = 0.3;
    Subscription _inputHook;
};

} // namespace Engine
