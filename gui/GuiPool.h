#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gui/IPoolable.h"

#include <unordered_set>
#include <vector>

namespace Vellum::Gui::GuiPool {

class Pool;

// Marks an instance made by a Pool and knows its owner.
class PoolComponent : public Engine::Component {
public:
    Pool* Owner = nullptr;

    // Returns this component's own object to its pool.
    void Unspawn();
};

// A pool of copies of one template, for list items spawned in bulk. Free instances wait
// inactive under the parent; nothing is ever trimmed.
class Pool {
public:
    // The template is copied as it is; the parent holds the free instances.
    Pool(Engine::GameObject& original, Engine::Transform* parent);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // An active instance: a free one, or a new one when none is free.
    Engine::GameObject* Spawn();
    // Creates `count` free instances ahead of use.
    void Allocate(int count);
    // Takes back an instance this pool handed out; anything else is logged and left alone.
    void Unspawn(Engine::GameObject* instance);

    // Spawns under `parent` at its origin; with `saveOffests` the instance takes the template's
    // rectangle offsets. nullptr when the instance has no T.
    template <class T>
    T* SpawnInParent(Engine::Transform* parent, bool saveOffests) {
        Engine::GameObject* instance = SpawnUnder(parent, saveOffests);
        return instance ? instance->GetComponent<T>() : nullptr;
    }

    std::size_t FreeCount() const { return _freeObjects.size(); }
    std::size_t SpawnedCount() const { return _spawnedObjects.size(); }

private:
    Engine::GameObject* SpawnUnder(Engine::Transform* parent, bool saveOffests);
    static void ResetPlacement(Engine::GameObject& instance);

    Engine::Ref<Engine::GameObject> _original;
    Engine::Ref<Engine::GameObject> _parent;
    std::vector<Engine::Ref<Engine::GameObject>> _freeObjects;
    std::unordered_set<Engine::GameObject*> _spawnedObjects;
};

namespace PoolableUtils {
// OnSpawn / OnUnspawn on every IPoolable of `root` and below, inactive ones too, in
// hierarchy order.
void NotifySpawn(Engine::GameObject& root);
void NotifyUnspawn(Engine::GameObject& root);
} // namespace PoolableUtils

} // namespace Vellum::Gui::GuiPool
