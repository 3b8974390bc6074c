#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace Engine {

class GameObject;

// What the canvas groups above an object (its own included) add up to.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades, locks or makes click-through a whole subtree. Effective values combine down the
// hierarchy: alpha multiplies, interactable and blocksRaycasts are and-ed; a group with
// ignoreParentGroups does not look further up. Disabled groups count for nothing.
class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha); // clamped to 0..1
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // The combined state of this group and the ones it inherits from.
    CanvasGroupState Effective() const { return Resolve(GetGameObject()); }

    // The combined state of every group on `object` and its ancestors.
    static CanvasGroupState Resolve(const GameObject& object);

    // Changes whenever a canvas group is added or destroyed anywhere; CanvasGroupChain keeps
    // its looked-up groups only while this stays the same.
    static std::uint64_t Generation();
    // Changes with Generation and whenever any group's values change or it is enabled or
    // disabled: while it and GameObject::HierarchyVersion stay the same, no Resolve result can
    // have changed.
    static std::uint64_t StateVersion();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnAttached(const ComponentTypeInfo& info) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Engine
