/*
 * Keeps one shared runner: Instance creates it through Init when the reference is empty and an
 * engine runs, so calling Init early is optional.
 */
#include "common/extensions/RoutineRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Quillon::Common::Misc {

void RoutineRunner::Init() {
    if (_instance) return;
    auto* go = Engine::GameObject::Create("RoutineRunner");
    Engine::GameObject::DontDestroyOnLoad(go);
    _instance = go->AddComponent<RoutineRunner>();
}

IRoutineRunner* RoutineRunner::Instance() {
    if (!_instance && Engine::Runtime::Exists()) Init();
    return _instance.Get();
}

} // namespace Quillon::Common::Misc
