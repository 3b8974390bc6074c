#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Runtime;
class Component;
namespace Lifecycle {
void Update(Component& component);
}

// A script attached to a scene object. The engine calls the callbacks a class overrides
// (and only those), in this order: Awake once when its object is first active in hierarchy;
// OnEnable each time it becomes enabled and active; Start once before its first Update;
// FixedUpdate / Update / LateUpdate while enabled and active; OnDisable each time that ends;
// OnDestroy once when destroyed, if Awake ran.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in hierarchy: the span between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return _live; }
    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

    const ComponentTypeInfo& TypeInfo() const { return *_typeInfo; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine's first step at once; later steps resume from the main loop.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    // Engine callbacks. They are public so the engine can tell which class declares them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;
    // Called once, right after the component is attached and before any callback, with what
    // the engine learned of its concrete class. Framework bases use it to check what their
    // subclasses declare.
    virtual void OnAttached(const ComponentTypeInfo& /*info*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend void Lifecycle::Update(Component& component);

    GameObject* _gameObject = nullptr;
    const ComponentTypeInfo* _typeInfo = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false; // between OnEnable and OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _destroyQueued = false;
    int _slots[3] = {-1, -1, -1}; // positions in the runtime's per-frame lists
    std::vector<std::shared_ptr<Detail::TaskState>> _routines;
};

} // namespace Engine

// Component::GetComponent is defined with GameObject; keep both visible to every user.
#include "engine/core/GameObject.h"
