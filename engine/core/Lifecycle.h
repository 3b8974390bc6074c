#pragma once

// Internal to the engine core: how callbacks are invoked and component state is advanced.

#include <exception>

namespace Engine {

class Component;

namespace Lifecycle {

// Runs engine-called code: an error is reported to the engine log and the frame goes on.
// Memory of objects destroyed inside is kept until no such call is on the stack.
void Guard(void (*fn)(void*), void* context);

template <class F>
void Guarded(F&& f) {
    Guard([](void* ctx) { (*static_cast<F*>(ctx))(); }, &f);
}

// Brings one component's Awake / OnEnable / OnDisable state in line with its object.
void Update(Component& component);

} // namespace Lifecycle
} // namespace Engine
