#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "engine/data/FieldTraits.h"
#include "engine/reactive/Signal.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

namespace Engine {

template <class T>
class TypeBuilder;
class TypeRegistry;

// Registers the engine's service components (the object pool) for content; safe to call twice.
void RegisterServiceTypes(TypeRegistry& registry);

// Makes one new instance of a pool template under the given parent.
using PoolFactory = std::function<GameObject*(GameObject* parent)>;

// The instances of one template: those out in the game and those waiting for reuse.
struct PoolTemplateGroup {
    std::string Name;
    PoolFactory Factory;
    int Preload = 0;
    std::vector<Ref<GameObject>> Spawned;
    std::vector<Ref<GameObject>> Despawned;
};

// One template of an authored pool: {"template": "props/Chair.json", "preload": 2}, or the
// path alone. Preload -1: not given (the pool's legacy "preload" list, else 1).
struct PoolEntry {
    TemplateRef Template;
    int Preload = -1;
    friend bool operator==(const PoolEntry&, const PoolEntry&) = default;
};

// The templates of an authored pool. The pool tells its templates apart by their root
// objects' names, so reading refuses two with the same one.
struct PoolTemplates {
    std::vector<PoolEntry> Entries;
    friend bool operator==(const PoolTemplates&, const PoolTemplates&) = default;
};

template <>
struct FieldTraits<PoolEntry> : PlainFieldTraits<PoolEntry> {
    static std::string Kind() { return "PoolEntry"; }
    static std::optional<PoolEntry> Parse(const Json& value, ParseContext& ctx, const std::string& path);
};

template <>
struct FieldTraits<PoolTemplates> : PlainFieldTraits<PoolTemplates> {
    static std::string Kind() { return "PoolTemplates"; }
    static std::optional<PoolTemplates> Parse(const Json& value, ParseContext& ctx, const std::string& path);
};

// A named pool of reusable scene objects, kept under its own scene object. Templates are
// registered by name; instances can be made ahead of use (each is made active once, so its
// components wake and enable, then deactivated); a spawn activates a waiting instance at a
// position and rotation, optionally under a parent; a despawn deactivates it and keeps it.
class SpawnPool : public Component {
public:
    ~SpawnPool() override;

    static SpawnPool* Find(const std::string& poolName);
    // Makes a pool on a new scene object that survives scene changes.
    static SpawnPool& Create(const std::string& poolName);

    const std::string& PoolName() const { return _poolName; }
    void SetPoolName(std::string name);

    // Adds a template; `preload` instances are made at once (or when the pool wakes).
    void AddTemplate(std::string name, PoolFactory factory, int preload = 0);
    // A template read from content, registered under the name of its root object.
    void AddTemplate(const TemplateRef& tpl, int preload = 0);
    bool HasTemplate(const std::string& name) const;

    // An active instance of the named template; nullptr (and an error in the log) when there
    // is no such template.
    GameObject* Spawn(const std::string& templateName, const glm::vec3& position = glm::vec3(0),
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);
    // Returns an instance; false (and an error in the log) when this pool did not hand it out.
    bool Despawn(GameObject* instance);
    void DespawnAll();
    bool IsSpawned(const GameObject* instance) const;

    const std::vector<PoolTemplateGroup>& Groups() const { return _groups; }
    Signal<GameObject*>& Spawned() { return _spawned; }
    Signal<GameObject*>& Despawned() { return _despawned; }

    void Awake() override;
    void OnDestroy() override;

    // Authored content: the pool's name, its templates and how many of each to make ahead
    // of use (missing counts are 1), taken when the pool wakes. `_preload` is the older form of
    // the counts, matched by index to entries that give none.
    static void Describe(TypeBuilder<SpawnPool>& t);
    PoolTemplates _templates;
    std::vector<int> _preload;

private:
    PoolTemplateGroup* GroupOf(const std::string& name);
    GameObject* MakeInstance(PoolTemplateGroup& group);
    void Preload(PoolTemplateGroup& group);

    std::string _poolName;
    std::vector<PoolTemplateGroup> _groups;
    struct Owner {
        std::size_t Group = 0;
        Ref<GameObject> Instance;
    };
    std::map<const GameObject*, Owner> _owner; // every instance made, by address
    Signal<GameObject*> _spawned;
    Signal<GameObject*> _despawned;
};

} // namespace Engine
