#pragma once

#include "common/Container.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <mutex>

namespace Quillon::Common {

// One component instance of T per run, found in the loaded scenes or created on first use
// on a scene object that survives scene changes. Once the instance has been destroyed or the
// application has begun to quit, Instance() warns and yields nullptr for the rest of the run.
template <class T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        if (ShuttingDown()) {
            Engine::Debug::LogWarning("[Singleton] Instance '" + ShortTypeName(typeid(T)) +
                                      "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        if (T* existing = m_Instance.Get()) return existing;
        T* found = Engine::GameObject::FindObjectOfType<T>();
        if (!found) {
            auto* go = Engine::GameObject::Create(FullTypeName(typeid(T)) + " (Singleton)");
            Engine::GameObject::DontDestroyOnLoad(go);
            found = go->template AddComponent<T>();
        }
        m_Instance = found;
        return found;
    }

    void OnDestroy() override {
        if (m_Instance.Get() == this) MarkShuttingDown();
    }
    void OnApplicationQuit() override { MarkShuttingDown(); }

protected:
    Singleton() = default;

private:
    static bool ShuttingDown() {
        return Engine::Runtime::Exists() && m_ShuttingDown == Engine::Runtime::Current().Generation();
    }
    static void MarkShuttingDown() {
        if (Engine::Runtime::Exists()) m_ShuttingDown = Engine::Runtime::Current().Generation();
    }

    static inline Engine::Ref<T> m_Instance;
    static inline std::mutex m_Lock;
    // The run in which the instance went away; a new run starts afresh.
    static inline std::uint64_t m_ShuttingDown = 0;
};

} // namespace Quillon::Common
