/*
 * Forwards pointer events to the UI, looking up the current event system anew for each one, so no
 * pointer to a removed system is kept between calls.
 */
#include "engine/backend/EventSystemPointerSink.h"

#include "engine/ui/EventSystem.h"

namespace Engine {

void EventSystemPointerSink::PointerDown(glm::vec2 position) {
    if (EventSystem* events = EventSystem::Current()) events->InjectPointerDown(position);
}

void EventSystemPointerSink::PointerMove(glm::vec2 position) {
    if (EventSystem* events = EventSystem::Current()) events->InjectPointerMove(position);
}

void EventSystemPointerSink::PointerUp(glm::vec2 position) {
    if (EventSystem* events = EventSystem::Current()) events->InjectPointerUp(position);
}

} // namespace Engine
