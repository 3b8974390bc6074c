/*
 * Combines the canvas groups on an object and its ancestors into one state, and counts changes so
 * that callers can tell when a kept result is stale. Both counters are shared by all groups:
 * attaching and destroying raise both, while setters and enabling or disabling raise only the
 * state version. New code that alters a group's values must raise it too.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::uint64_t g_generation = 0;
std::uint64_t g_stateVersion = 0;
} // namespace

std::uint64_t CanvasGroup::Generation() {
    return g_generation;
}

std::uint64_t CanvasGroup::StateVersion() {
    return g_stateVersion;
}

void CanvasGroup::OnAttached(const ComponentTypeInfo&) {
    ++g_generation;
    ++g_stateVersion;
}

void CanvasGroup::OnDestroy() {
    ++g_generation;
    ++g_stateVersion;
}

// A group's enabled flag can change only through these while anything below it is active.
void CanvasGroup::OnEnable() {
    ++g_stateVersion;
}

void CanvasGroup::OnDisable() {
    ++g_stateVersion;
}

void CanvasGroup::SetInteractable(bool value) {
    _interactable = value;
    ++g_stateVersion;
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    _blocksRaycasts = value;
    ++g_stateVersion;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    _ignoreParentGroups = value;
    ++g_stateVersion;
}

void CanvasGroup::SetAlpha(float alpha) {
    // NaN would pass through std::clamp, so it becomes 0 first.
    _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    ++g_stateVersion;
}

CanvasGroupState CanvasGroup::Resolve(const GameObject& object) {
    CanvasGroupState state;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
            stop = stop || group->_ignoreParentGroups;
        }
        // Checked after the inner loop, so the other groups on the same object still count
        // whatever their order.
        if (stop) break;
    }
    return state;
}

} // namespace Engine
