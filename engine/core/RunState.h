#pragma once

#include "engine/core/Runtime.h"

#include <memory>

namespace Engine {

// State that is global to the code using it but belongs to one run of the engine: inside a
// runtime it is a service of that runtime (made on first use, destroyed with it), so the next
// runtime in the same process starts clean. Outside any runtime (tools, plain unit tests) one
// process-wide instance serves. T is a type made for this use, default-constructible.
template <class T>
T& RunState() {
    if (!Runtime::Exists()) {
        static T outside;
        return outside;
    }
    Runtime& runtime = Runtime::Current();
    if (T* existing = runtime.FindService<T>()) return *existing;
    return runtime.AddService(std::make_unique<T>());
}

} // namespace Engine
