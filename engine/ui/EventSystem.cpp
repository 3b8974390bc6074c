/*
 * Turns queued pointer input into handler calls on scene objects. Injected events wait in _queue
 * until ProcessNow drains them one by one through Handle into Down, Move or Up. These share one
 * _pointer record: MoveTo updates its position, raycasts and compares the hover chains, then
 * receivers are looked up and called through Send. The up, click and drag receivers are noted when
 * a press starts and kept until it ends. Enabled systems and world raycasters sit in process-wide
 * lists, newest last.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

std::vector<EventSystem*>& LiveSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

template <class I>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

template <class I>
GameObject* FindReceiver(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent())
        if (HasHandler<I>(*o)) return o;
    return nullptr;
}

// One object takes the whole drag if it has any of the three interfaces, so a child with only
// IEndDragHandler keeps an ancestor's IDragHandler from being called.
GameObject* FindDragReceiver(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent())
        if (HasHandler<IBeginDragHandler>(*o) || HasHandler<IDragHandler>(*o) ||
            HasHandler<IEndDragHandler>(*o))
            return o;
    return nullptr;
}

// Calls every active handler of kind I on `target`. A failing handler is logged; the others
// still run. Handlers may destroy or disable anything, the sender included.
template <class I, class F>
void Send(GameObject* target, F&& call) {
    if (!target || !target->ActiveInHierarchy()) return;
    // Receivers are gathered before the first call, since a handler may change the component list
    // being walked. A component added meanwhile misses this event.
    std::vector<std::pair<Ref<Component>, I*>> receivers;
    for (const auto& c : target->Components())
        if (c->IsAlive() && c->IsActiveAndEnabled())
            if (auto* handler = dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get(), handler);
    for (auto& [ref, handler] : receivers) {
        // The raw handler pointer is valid only while its component lives, so the Ref is checked
        // again before each call.
        Component* component = ref.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        try {
            call(*handler);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

std::vector<IWorldRaycaster*>& WorldRaycasters() {
    static std::vector<IWorldRaycaster*> raycasters;
    return raycasters;
}

} // namespace

void EventSystem::AddWorldRaycaster(IWorldRaycaster* raycaster) {
    if (!raycaster) throw std::invalid_argument("raycaster");
    auto& list = WorldRaycasters();
    // Adding a raycaster again moves it to the back: it stays listed once and is asked first.
    std::erase(list, raycaster);
    list.push_back(raycaster);
}

void EventSystem::RemoveWorldRaycaster(IWorldRaycaster* raycaster) {
    std::erase(WorldRaycasters(), raycaster);
}

EventSystem::~EventSystem() {
    std::erase(LiveSystems(), this);
}

EventSystem* EventSystem::Current() {
    auto& systems = LiveSystems();
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::SetDragThreshold(float pixels) {
    // The negated comparison rejects NaN as well as negative values.
    if (!(pixels >= 0.0f)) throw std::invalid_argument("pixels");
    _dragThreshold = pixels;
}

void EventSystem::SetMultiClickInterval(double seconds) {
    if (!(seconds >= 0.0)) throw std::invalid_argument("seconds");
    _multiClickInterval = seconds;
}

void EventSystem::OnEnable() {
    auto& systems = LiveSystems();
    std::erase(systems, this);
    systems.push_back(this);
    _inputHook = Runtime::Current().AddFrameHook(FrameHook::Input, [this] { ProcessNow(); });
}

void EventSystem::OnDisable() {
    std::erase(LiveSystems(), this);
    _inputHook.Dispose();
    // Drops input still waiting. If a handler disabled the system, this also ends the loop in
    // ProcessNow.
    _queue.clear();
    // Leaves receivers balanced (a held button is released) unless the engine is going away.
    if (Runtime::Exists() && !Runtime::Current().IsShuttingDown()) {
        // Both calls hand _pointer to handlers, so they must come before it is reset below.
        CancelPress();
        SetHovered(nullptr);
    }
    _pointer = PointerEventData{};
    _hovered.clear();
}

void EventSystem::InjectPointerDown(glm::vec2 screenPosition, int pointerId, PointerButton button) {
    _queue.push_back({EventKind::Down, screenPosition, pointerId, button});
}
void EventSystem::InjectPointerMove(glm::vec2 screenPosition, int pointerId) {
    _queue.push_back({EventKind::Move, screenPosition, pointerId, PointerButton::Left});
}
void EventSystem::InjectPointerUp(glm::vec2 screenPosition, int pointerId) {
    // The button is only a filler here: Handle passes it on for Down alone, so up handlers see the
    // button of the press.
    _queue.push_back({EventKind::Up, screenPosition, pointerId, PointerButton::Left});
}

void EventSystem::ProcessNow() {
    if (_processing) return; // the running loop picks up what handlers inject
    _processing = true;
    auto token = Token();
    while (!_queue.empty()) {
        // Copied because pop_front destroys the element, and handlers may push to the queue while
        // it is handled.
        const Injected event = _queue.front();
        _queue.pop_front();
        try {
            Handle(event);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
        // A handler may have destroyed this system. The local token still tells, but no member,
        // _processing included, may be touched any more.
        if (!token->alive) return;
    }
    _processing = false;
}

void EventSystem::Handle(const Injected& event) {
    switch (event.kind) {
    case EventKind::Down:
        Down(event.position, event.pointerId, event.button);
        break;
    case EventKind::Move:
        Move(event.position, event.pointerId);
        break;
    case EventKind::Up:
        Up(event.position, event.pointerId);
        break;
    }
}

namespace {
GameObject* RaycastTheWorld(glm::vec2 screenPoint) {
    // A copy: a raycaster may add or remove raycasters.
    const auto raycasters = WorldRaycasters();
    for (auto it = raycasters.rbegin(); it != raycasters.rend(); ++it)
        if (GameObject* target = (*it)->RaycastWorld(screenPoint)) return target;
    return nullptr;
}
} // namespace

RaycastResult EventSystem::Raycast(glm::vec2 screenPoint) {
    const auto drawList = Canvas::CollectDrawList();
    // Walks from the last drawn entry down. The size is cast before subtracting, so an empty list
    // starts at -1 and skips the loop, where an unsigned 0 - 1 would wrap.
    for (int i = static_cast<int>(drawList.size()) - 1; i >= 0; --i) {
        const UiDrawEntry& entry = drawList[static_cast<std::size_t>(i)];
        Graphic* graphic = entry.graphic;
        if (!graphic->RaycastTarget()) continue;
        if (!entry.canvas || !entry.canvas->ReceivesPointerEvents()) continue;
        if (!CanvasGroup::Resolve(graphic->GetGameObject()).blocksRaycasts) continue;
        if (!graphic->Raycast(screenPoint)) continue;
        // A yielding graphic gives way only if a world object is found; otherwise it takes the hit
        // itself. Either way, graphics drawn beneath it are not tested.
        if (graphic->YieldsToWorld()) {
            if (GameObject* target = RaycastTheWorld(screenPoint)) {
                RaycastResult world;
                world.Target = target;
                world.ScreenPosition = screenPoint;
                return world;
            }
        }
        RaycastResult hit;
        hit.Target = &graphic->GetGameObject();
        hit.HitGraphic = graphic;
        hit.HitCanvas = entry.canvas;
        hit.ScreenPosition = screenPoint;
        hit.SortingOrder = entry.sortingOrder;
        hit.DrawIndex = i;
        return hit;
    }
    RaycastResult result;
    result.ScreenPosition = screenPoint;
    result.Target = RaycastTheWorld(screenPoint);
    return result;
}

void EventSystem::MoveTo(glm::vec2 position) {
    // Needs the old position, so it must run before the next line overwrites it.
    _pointer.Delta = position - _pointer.Position;
    _pointer.Position = position;
    _pointer.PointerCurrentRaycast = Raycast(position);
    SetHovered(_pointer.PointerCurrentRaycast.Target.Get());
}

// Compares the old and new ancestor chains and notifies only the differences. Going from {Label,
// Button, Panel} to {Icon, Panel} sends exit to Label and Button and enter to Icon, while Panel
// hears nothing.
void EventSystem::SetHovered(GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = target; o; o = o->Parent())
        chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    // Stored before any handler runs: a handler that disables this system re-enters here through
    // OnDisable, so the loops below use local lists.
    const auto previous = std::exchange(_hovered, chain);
    _pointer.PointerEnter = target;
    for (const auto& old : previous)
        if (old && !contains(chain, old))
            Send<IPointerExitHandler>(old.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(_pointer); });
    for (const auto& now : chain)
        if (now && !contains(previous, now))
            Send<IPointerEnterHandler>(now.Get(),
                                       [&](IPointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
}

void EventSystem::Down(glm::vec2 position, int pointerId, PointerButton button) {
    if (_pointer.IsPressed) return; // one pointer, one press at a time
    _pointer.PointerId = pointerId;
    MoveTo(position);
    _pointer.Delta = glm::vec2(0.0f);
    _pointer.Button = button;
    _pointer.IsPressed = true;
    _pointer.Dragging = false;
    _pointer.PressPosition = position;
    _pointer.PointerPressRaycast = _pointer.PointerCurrentRaycast;

    GameObject* hit = _pointer.PointerCurrentRaycast.Target.Get();
    // All receivers are looked up before OnPointerDown runs, so changes made by that handler
    // cannot redirect the press.
    GameObject* down = FindReceiver<IPointerDownHandler>(hit);
    GameObject* click = FindReceiver<IPointerClickHandler>(hit);
    _clickTarget = click;
    _upTarget = FindReceiver<IPointerUpHandler>(hit);
    _pointer.PointerPress = down ? down : click;
    _pointer.PointerDrag = FindDragReceiver(hit);
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
}

void EventSystem::Move(glm::vec2 position, int pointerId) {
    if (_pointer.IsPressed && pointerId != _pointer.PointerId) return;
    if (!_pointer.IsPressed) _pointer.PointerId = pointerId;
    MoveTo(position);
    if (!_pointer.IsPressed) return;
    GameObject* drag = _pointer.PointerDrag.Get();
    // Without a drag receiver the press never becomes a drag, so it can still click however far
    // the pointer has moved.
    if (!drag) return;
    // Measured from the press point, so slow movement adds up. With a threshold of 10, a press at
    // (100, 100) starts dragging at (106, 108), exactly 10 pixels away.
    if (!_pointer.Dragging && glm::length(position - _pointer.PressPosition) >= _dragThreshold) {
        _pointer.Dragging = true;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
    }
    // Tested again because OnBeginDrag may have disabled the system and reset _pointer. Otherwise
    // the event that begins a drag also delivers its first OnDrag.
    if (_pointer.Dragging)
        Send<IDragHandler>(_pointer.PointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(_pointer); });
}

void EventSystem::Up(glm::vec2 position, int pointerId) {
    if (!_pointer.IsPressed) {
        // A release without a press only updates the hover state, like a move.
        Move(position, pointerId);
        return;
    }
    if (pointerId != _pointer.PointerId) return;
    // Brings the hit and drag state up to date first: a release that itself jumps past the
    // threshold begins a drag and so does not click.
    if (position != _pointer.Position) Move(position, pointerId);
    _pointer.Delta = glm::vec2(0.0f);

    Send<IPointerUpHandler>(_upTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
    // Receivers are compared, not hit objects: pressing a button's label and releasing on its icon
    // still clicks the button.
    GameObject* clickNow = FindReceiver<IPointerClickHandler>(_pointer.PointerCurrentRaycast.Target.Get());
    if (clickNow && clickNow == _clickTarget.Get() && !_pointer.Dragging) {
        const double now = Time::UnscaledTime();
        // Must read ClickTime before it is overwritten. At an interval of 0.3, clicks on one
        // object at 1.0, 1.25 and 1.5 seconds count 1, 2, 3; another at 2.0 starts again at 1.
        const bool repeated =
            _lastClicked.Get() == clickNow && now - _pointer.ClickTime <= _multiClickInterval;
        _pointer.ClickCount = repeated ? _pointer.ClickCount + 1 : 1;
        _pointer.ClickTime = now;
        _lastClicked = clickNow;
        Send<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    if (_pointer.Dragging)
        Send<IEndDragHandler>(_pointer.PointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(_pointer); });

    // Cleared only now, so that the up, click and end-drag handlers could still read the press
    // state.
    _pointer.IsPressed = false;
    _pointer.Dragging = false;
    _pointer.PointerPress = nullptr;
    _pointer.PointerDrag = nullptr;
    _clickTarget = nullptr;
    _upTarget = nullptr;
    // A lifted finger hovers nothing; a mouse stays where it is.
    if (pointerId != PointerEventData::MouseId) SetHovered(nullptr);
}

// Ends a held press without a click: the up receiver is released and a running drag gets its end.
void EventSystem::CancelPress() {
    if (!_pointer.IsPressed) return;
    Send<IPointerUpHandler>(_upTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
    if (_pointer.Dragging)
        Send<IEndDragHandler>(_pointer.PointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
    _pointer.IsPressed = false;
    _pointer.Dragging = false;
}

} // namespace Engine
