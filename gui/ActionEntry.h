#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>

namespace Vellum::Gui::Data {

// An authored call: a method, by name, of a component. The receiver is `_component` when set,
// else the first component of `_target` whose class has the method (methods are registered
// with Engine::Methods). Bind() turns it into a callback once.
class ActionEntry {
public:
    ActionEntry() = default;
    ActionEntry(Engine::Ref<Engine::GameObject> target, Engine::Ref<Engine::Component> component,
                std::string method)
        : _target(std::move(target)), _component(std::move(component)), _method(std::move(method)) {}

    // Throws std::logic_error naming the receiver and the method when there is no receiver or
    // it has no method of that name.
    void Bind();
    // The bound callback; empty before Bind().
    const std::function<void()>& Action() const { return _action; }
    const std::string& Method() const { return _method; }

    Engine::Ref<Engine::GameObject> _target;
    Engine::Ref<Engine::Component> _component;
    std::string _method;

private:
    std::function<void()> _action;
};

} // namespace Vellum::Gui::Data
