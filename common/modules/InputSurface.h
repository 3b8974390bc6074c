#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/EventData.h"

namespace Quillon::Common {

// Turns the pointer events that reach a UI element into signals, so a module can listen to
// the element without being on it. Added by the touch-input module to its input image.
class InputSurface : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    void OnPointerDown(const Engine::PointerEventData& e) override { PointerDown.Execute(e); }
    void OnPointerUp(const Engine::PointerEventData& e) override { PointerUp.Execute(e); }
    void OnBeginDrag(const Engine::PointerEventData& e) override { BeginDrag.Execute(e); }
    void OnDrag(const Engine::PointerEventData& e) override { Drag.Execute(e); }
    void OnEndDrag(const Engine::PointerEventData& e) override { EndDrag.Execute(e); }

    Engine::Signal<Engine::PointerEventData> PointerDown;
    Engine::Signal<Engine::PointerEventData> PointerUp;
    Engine::Signal<Engine::PointerEventData> BeginDrag;
    Engine::Signal<Engine::PointerEventData> Drag;
    Engine::Signal<Engine::PointerEventData> EndDrag;
};

} // namespace Quillon::Common
