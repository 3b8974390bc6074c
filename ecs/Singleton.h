#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <mutex>
#include <string>
#include <typeinfo>

namespace RxECS::Utilities {

namespace Detail {

// Remembers that a singleton went away. It holds for the rest of the engine instance it was
// set in, and always while an engine instance is shutting down (so quitting needs no flag of
// its own); a later engine instance (tests and tools make several in one process) starts clean.
class ShutdownFlag {
public:
    void Set();
    bool IsSet() const;

private:
    bool _set = false;
    long _generation = 0;
};

// The class name without its namespaces, for naming created scene objects.
std::string ShortName(const std::string& qualified);

} // namespace Detail

// A find-or-create component of which one instance serves the process: Instance() returns
// the instance, a component of class T already placed in a loaded scene, or a new one on a
// scene object named after the class that survives scene changes. Once the instance has been
// destroyed or the game is quitting, Instance() warns and returns nullptr rather than
// rebuilding an object during tear-down.
template <class T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        if (_shuttingDown.IsSet()) {
            Engine::Debug::LogWarning("[Singleton] Instance '" + ClassName() +
                                      "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(_lock);
        if (T* existing = _instance.Get()) return existing;
        if (T* placed = Engine::GameObject::FindObjectOfType<T>()) {
            _instance = placed;
            return placed;
        }
        auto& runtime = Engine::Runtime::Current();
        Engine::GameObject* host =
            Engine::GameObject::CreateIn(runtime.PersistentScene(), Detail::ShortName(ClassName()));
        T* created = host->AddComponent<T>();
        _instance = created;
        return created;
    }

    void OnDestroy() override {
        // A stray second instance going away leaves the real one usable.
        T* current = _instance.Get();
        if (current && current != static_cast<Engine::Component*>(this)) return;
        _shuttingDown.Set();
    }

protected:
    Singleton() = default;

private:
    static std::string ClassName() { return Engine::Detail::DemangledName(typeid(T).name()); }

    static inline Engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline Detail::ShutdownFlag _shuttingDown;
};

} // namespace RxECS::Utilities
