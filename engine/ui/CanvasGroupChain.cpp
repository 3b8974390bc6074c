#include "engine/ui/CanvasGroupChain.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool CanvasGroupChain::Valid(const GameObject& object) const {
    if (!_built || _generation != CanvasGroup::Generation()) return false;
    // An object moved in the hierarchy, or one above it, has other ancestors. Comparing the
    // addresses is enough: a new object that reuses an old address can only hold groups
    // added after the list was built, and those change the generation.
    std::size_t i = 0;
    for (const GameObject* o = &object; o; o = o->Parent(), ++i)
        if (i >= _ancestors.size() || _ancestors[i] != o) return false;
    return i == _ancestors.size();
}

void CanvasGroupChain::Rebuild(const GameObject& object) {
    _ancestors.clear();
    _groups.clear();
    std::size_t level = 0;
    for (const GameObject* o = &object; o; o = o->Parent(), ++level) {
        _ancestors.push_back(o);
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>())
            _groups.push_back({Ref<CanvasGroup>(group), level});
    }
    _generation = CanvasGroup::Generation();
    _built = true;
}

CanvasGroupState CanvasGroupChain::Resolve(const GameObject& object) {
    if (!Valid(object)) Rebuild(object);
    CanvasGroupState state;
    // Same walk as CanvasGroup::Resolve: a group that ignores its parents ends the walk after
    // the other groups on its own object.
    std::size_t stopAfter = _ancestors.size();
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
