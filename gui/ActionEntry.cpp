/*
 * Resolves an authored method name into a callback, so that a wrong name or missing target
 * surfaces in Bind rather than at the first call.
 */
#include "gui/ActionEntry.h"

#include "engine/core/Methods.h"

#include <stdexcept>

namespace Vellum::Gui::Data {

void ActionEntry::Bind() {
    // Cleared first, so a Bind that throws leaves no earlier callback in place.
    _action = nullptr;
    Engine::Component* receiver = _component.Get();
    if (!receiver) {
        Engine::GameObject* target = _target.Get();
        if (!target) throw std::logic_error("ActionEntry for \"" + _method + "\" has no target");
        for (Engine::Component* candidate : target->GetComponents<Engine::Component>())
            if (Engine::Methods::Find(*candidate, _method)) {
                receiver = candidate;
                break;
            }
        if (!receiver)
            throw std::logic_error("ActionEntry: no component of \"" + target->Name() + "\" has a method \"" +
                                   _method + "\"");
    } else if (!Engine::Methods::Find(*receiver, _method)) {
        throw std::logic_error("ActionEntry: " + receiver->TypeInfo().Name + " on \"" + receiver->Name() +
                               "\" has no method \"" + _method + "\"");
    }
    // A copy: the table's entries move when more methods are registered.
    Engine::Methods::Invoker invoke = *Engine::Methods::Find(*receiver, _method);
    // The callback holds a Ref and asks it on every call, so it does nothing once the Ref comes
    // back empty.
    Engine::Ref<Engine::Component> ref(receiver);
    _action = [ref, invoke] {
        if (Engine::Component* live = ref.Get()) invoke(*live, Engine::MethodArg{});
    };
}

} // namespace Vellum::Gui::Data
