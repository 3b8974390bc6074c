#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Lifecycle::Update(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto state = routine.Release();
    if (!state) return RoutineHandle();
    // In Awake the component is not live yet but about to be: components that set themselves
    // up there may start routines (they stop if it does not go live after all).
    const bool waking = _awoken && !_destroyed && _enabled && _gameObject->ActiveInHierarchy();
    if (!_live && !waking) {
        // Matches what a player would expect of a hidden object: nothing runs on it.
        Debug::LogWarning("Routine not started: " + TypeInfo().Name + " on \"" + Name() +
                          "\" is disabled or inactive");
        state->Cancel();
        return RoutineHandle();
    }
    std::erase_if(_routines, [](const auto& s) { return s->Ended(); });
    state->detached = true;
    _routines.push_back(state);
    RoutineHandle handle(state);
    state->Resume();
    return handle;
}

void Component::StopAllRoutines() {
    // The list is moved out first, so cancelling cannot disturb the loop if it leads back to
    // _routines.
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& state : routines)
        state->Cancel();
}

namespace Lifecycle {

void Update(Component& c) {
    if (c._destroyed) return;
    GameObject& go = *c._gameObject;
    const auto mask = c._typeInfo->Implemented;
    auto token = c.Token();
    if (go.ActiveInHierarchy() && !c._awoken) {
        c._awoken = true;
        if (mask & CbAwake) Guarded([&] { c.Awake(); });
        if (!token->alive || c._destroyed) return;
    }
    const bool shouldLive = go.ActiveInHierarchy() && c._enabled;
    // Awake started routines but switched the component or its object off.
    if (!shouldLive && !c._live) c.StopAllRoutines();
    if (shouldLive && !c._live) {
        c._live = true;
        Runtime::Current().ComponentWentLive(c);
        if (mask & CbOnEnable) Guarded([&] { c.OnEnable(); });
    } else if (!shouldLive && c._live) {
        c._live = false;
        Runtime::Current().ComponentLeftLive(c);
        if (mask & CbOnDisable) Guarded([&] { c.OnDisable(); });
        if (token->alive && !c._live) c.StopAllRoutines();
    }
}

} // namespace Lifecycle
} // namespace Engine
