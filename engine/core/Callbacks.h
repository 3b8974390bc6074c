#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class Component;

// The engine callbacks a component can declare.
enum Callback : std::uint32_t {
    CbAwake = 1u << 0,
    CbOnEnable = 1u << 1,
    CbStart = 1u << 2,
    CbUpdate = 1u << 3,
    CbFixedUpdate = 1u << 4,
    CbLateUpdate = 1u << 5,
    CbOnDisable = 1u << 6,
    CbOnDestroy = 1u << 7,
    CbOnApplicationQuit = 1u << 8,
};

const char* CallbackName(Callback callback);

// What the engine knows of a component's concrete class, computed where the class is known
// (adding the component, or the type registry's factory).
struct ComponentTypeInfo {
    std::string Name;              // demangled C++ class name
    std::uint32_t Implemented = 0; // callbacks overridden anywhere below Component
    std::uint32_t DeclaredOwn = 0; // callbacks the concrete class declares itself
};

namespace Detail {
// `&T::Name` names the most-derived declaration visible in T; its class tells who declared
// it. A declaration that is not public (or an overload set) cannot be named from here, which
// only happens when a class below Component declared it, so it counts as declared.
#define QB_CALLBACK_TRAIT(NAME)                                                                              \
    template <class T>                                                                                       \
    constexpr bool Declares_##NAME() {                                                                       \
        if constexpr (requires { &T::NAME; })                                                                \
            return std::is_same_v<decltype(&T::NAME), void (T::*)()>;                                        \
        else                                                                                                 \
            return true;                                                                                     \
    }                                                                                                        \
    template <class T>                                                                                       \
    constexpr bool Overrides_##NAME() {                                                                      \
        if constexpr (requires { &T::NAME; })                                                                \
            return !std::is_same_v<decltype(&T::NAME), void (Component::*)()>;                               \
        else                                                                                                 \
            return true;                                                                                     \
    }
QB_CALLBACK_TRAIT(Awake)
QB_CALLBACK_TRAIT(OnEnable)
QB_CALLBACK_TRAIT(Start)
QB_CALLBACK_TRAIT(Update)
QB_CALLBACK_TRAIT(FixedUpdate)
QB_CALLBACK_TRAIT(LateUpdate)
QB_CALLBACK_TRAIT(OnDisable)
QB_CALLBACK_TRAIT(OnDestroy)
QB_CALLBACK_TRAIT(OnApplicationQuit)
#undef QB_CALLBACK_TRAIT

std::string DemangledName(const char* mangled);
} // namespace Detail

template <class T>
ComponentTypeInfo MakeComponentTypeInfo() {
    using namespace Detail;
    ComponentTypeInfo info;
    info.Name = DemangledName(typeid(T).name());
    auto add = [](std::uint32_t& mask, bool on, Callback cb) {
        if (on) mask |= cb;
    };
    add(info.Implemented, Overrides_Awake<T>(), CbAwake);
    add(info.Implemented, Overrides_OnEnable<T>(), CbOnEnable);
    add(info.Implemented, Overrides_Start<T>(), CbStart);
    add(info.Implemented, Overrides_Update<T>(), CbUpdate);
    add(info.Implemented, Overrides_FixedUpdate<T>(), CbFixedUpdate);
    add(info.Implemented, Overrides_LateUpdate<T>(), CbLateUpdate);
    add(info.Implemented, Overrides_OnDisable<T>(), CbOnDisable);
    add(info.Implemented, Overrides_OnDestroy<T>(), CbOnDestroy);
    add(info.Implemented, Overrides_OnApplicationQuit<T>(), CbOnApplicationQuit);
    add(info.DeclaredOwn, Declares_Awake<T>(), CbAwake);
    add(info.DeclaredOwn, Declares_OnEnable<T>(), CbOnEnable);
    add(info.DeclaredOwn, Declares_Start<T>(), CbStart);
    add(info.DeclaredOwn, Declares_Update<T>(), CbUpdate);
    add(info.DeclaredOwn, Declares_FixedUpdate<T>(), CbFixedUpdate);
    add(info.DeclaredOwn, Declares_LateUpdate<T>(), CbLateUpdate);
    add(info.DeclaredOwn, Declares_OnDisable<T>(), CbOnDisable);
    add(info.DeclaredOwn, Declares_OnDestroy<T>(), CbOnDestroy);
    add(info.DeclaredOwn, Declares_OnApplicationQuit<T>(), CbOnApplicationQuit);
    return info;
}

} // namespace Engine
