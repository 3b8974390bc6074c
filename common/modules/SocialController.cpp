#include "common/modules/SocialController.h"

#include "engine/core/GameObject.h"

namespace Quillon::Common {

namespace {
// A weak handle: it tests false once the first one is gone (for example when its runtime ends).
Engine::Ref<SocialController>& First() {
    static Engine::Ref<SocialController> first;
    return first;
}
} // namespace

SocialController* SocialController::Instance() {
    return First().Get();
}

void SocialController::Awake() {
    if (First()) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    First() = this;
    Engine::GameObject::DontDestroyOnLoad(&GetGameObject());
}

} // namespace Quillon::Common
