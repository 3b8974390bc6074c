#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

// The one argument a method called by name may take (animation events and UI action entries
// carry at most one).
using MethodArg = std::variant<std::monostate, int, float, std::string>;

// Named operations of component classes, so data (animation events, authored button actions)
// can call code by name. A method registered for a class is found on its subclasses too.
class Methods {
public:
    using Invoker = std::function<void(Component&, const MethodArg&)>;

    template <class T>
    static void Register(std::string name, void (T::*fn)()) {
        Add<T>(std::move(name), [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T, class A>
    requires(std::is_same_v<A, int> || std::is_same_v<A, float> || std::is_same_v<A, const std::string&> ||
             std::is_same_v<A, std::string>) static void Register(std::string name, void (T::*fn)(A)) {
        using Plain = std::decay_t<A>;
        Add<T>(std::move(name), [fn](Component& c, const MethodArg& arg) {
            if (const auto* v = std::get_if<Plain>(&arg))
                (static_cast<T&>(c).*fn)(*v);
            else
                (static_cast<T&>(c).*fn)(Plain{});
        });
    }

    // The method of that name the component's class (or a base) has; nullptr when none. The
    // pointer is valid until the next registration.
    static const Invoker* Find(const Component& component, std::string_view name);
    // Calls it; false when the component has no such method.
    static bool Invoke(Component& component, std::string_view name, const MethodArg& arg = {});

private:
    struct Entry {
        std::string name;
        std::function<bool(const Component&)> accepts;
        Invoker invoke;
    };
    static std::vector<Entry>& Table();

    template <class T>
    static void Add(std::string name, Invoker invoker) {
        static_assert(std::is_base_of_v<Component, T>);
        Table().push_back({std::move(name),
                           [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                           std::move(invoker)});
    }
};

} // namespace Engine
