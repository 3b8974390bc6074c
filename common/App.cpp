/*
 * Holds the two containers and the systems reference in function-local statics, so each is built
 * on first use.
 */
#include "common/App.h"

namespace Quillon::Common {

Container& App::Common() {
    static Container container;
    return container;
}

Engine::Ref<Engine::GameObject>& App::SystemsRef() {
    static Engine::Ref<Engine::GameObject> systems;
    return systems;
}

void App::Awake() {
    SystemsRef() = _systems;
}

Container& Modules::All() {
    static Container container;
    return container;
}

} // namespace Quillon::Common
