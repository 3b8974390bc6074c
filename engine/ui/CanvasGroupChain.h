#pragma once

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;

// CanvasGroup::Resolve for one object, asked every frame (a selectable checks whether it is
// interactable each frame): the groups on the object and its ancestors are looked up once
// and kept, and the kept list is used while the ancestors are the same objects and no canvas
// group has been added anywhere since. Destroyed groups drop out through their weak handles;
// values and enabled flags are read live, so the result always equals Resolve's.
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

    std::vector<const GameObject*> _ancestors; // the object itself first
    std::vector<Entry> _groups;                // in Resolve's order
    std::uint64_t _generation = 0;
    bool _built = false;
};

} // namespace Engine
