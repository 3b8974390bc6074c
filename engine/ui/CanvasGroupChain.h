#pragma once

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;

// CanvasGroup::Resolve for one object, asked every frame (a selectable checks whether it is
// interactable each frame): the groups on the object and its ancestors are looked up once
// and kept, and the kept list is used while no scene object has moved to another parent and
// no canvas group has been added or destroyed anywhere since. Destroyed groups also drop out
// through their weak handles; values and enabled flags are read live, so the result always
// equals Resolve's.
class CanvasGroupChain {
public:
    CanvasGroupState Resolve(const GameObject& object);

private:
    struct Entry {
        Ref<CanvasGroup> group;
        std::size_t level; // 0: the object itself, 1: its parent, ...
    };
    bool Valid(const GameObject& object) const;
    void Rebuild(const GameObject& object);

    const GameObject* _object = nullptr;
    std::vector<Entry> _groups; // in Resolve's order
    std::size_t _levels = 0;    // the object and its ancestors
    std::uint64_t _generation = 0;
    std::uint64_t _hierarchy = 0;
};

} // namespace Engine
