#include "common/App.h"

#include "engine/core/RunState.h"

namespace Quillon::Common {

namespace {
// Each container belongs to the run it was filled in, so a second runtime in one process does
// not find the first one's contracts.
struct CommonContainer : Container {};
struct ModulesContainer : Container {};
struct SystemsObject {
    Engine::Ref<Engine::GameObject> ref;
};
} // namespace

Container& App::Common() {
    return Engine::RunState<CommonContainer>();
}

Engine::Ref<Engine::GameObject>& App::SystemsRef() {
    return Engine::RunState<SystemsObject>().ref;
}

void App::Awake() {
    SystemsRef() = _systems;
}

Container& Modules::All() {
    return Engine::RunState<ModulesContainer>();
}

} // namespace Quillon::Common
