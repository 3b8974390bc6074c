/*
 * Turns callback bits and mangled type names into readable text.
 */
#include "engine/core/Callbacks.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

// Expects a single bit; a combined mask such as CbAwake | CbStart (5) matches no case and gives
// "?".
const char* CallbackName(Callback callback) {
    switch (callback) {
    case CbAwake:
        return "Awake";
    case CbOnEnable:
        return "OnEnable";
    case CbStart:
        return "Start";
    case CbUpdate:
        return "Update";
    case CbFixedUpdate:
        return "FixedUpdate";
    case CbLateUpdate:
        return "LateUpdate";
    case CbOnDisable:
        return "OnDisable";
    case CbOnDestroy:
        return "OnDestroy";
    case CbOnApplicationQuit:
        return "OnApplicationQuit";
    }
    return "?";
}

std::string Detail::DemangledName(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it.
    // "N6Engine9ComponentE" becomes "Engine::Component"; on failure the mangled name is returned.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

} // namespace Engine
