#include "engine/ui/CanvasGroupChain.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool CanvasGroupChain::Valid(const GameObject& object) const {
    // Ancestors change only when some object gets another parent (a destroyed ancestor takes
    // the object with it), and the groups on them only when a group is added or destroyed.
    return _object == &object && _hierarchy == GameObject::HierarchyVersion() &&
           _generation == CanvasGroup::Generation();
}

void CanvasGroupChain::Rebuild(const GameObject& object) {
    _groups.clear();
    std::size_t level = 0;
    for (const GameObject* o = &object; o; o = o->Parent(), ++level)
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>())
            _groups.push_back({Ref<CanvasGroup>(group), level});
    _levels = level;
    _object = &object;
    _hierarchy = GameObject::HierarchyVersion();
    _generation = CanvasGroup::Generation();
}

CanvasGroupState CanvasGroupChain::Resolve(const GameObject& object) {
    if (!Valid(object)) Rebuild(object);
    CanvasGroupState state;
    // Same walk as CanvasGroup::Resolve: a group that ignores its parents ends the walk after
    // the other groups on its own object.
    std::size_t stopAfter = _levels;
    for (const Entry& entry : _groups) {
        if (entry.level > stopAfter) break;
        const CanvasGroup* group = entry.group.Get();
        if (!group || !group->Enabled()) continue;
        state.alpha *= group->Alpha();
        state.interactable = state.interactable && group->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        if (group->IgnoreParentGroups() && entry.level < stopAfter) stopAfter = entry.level;
    }
    return state;
}

} // namespace Engine
