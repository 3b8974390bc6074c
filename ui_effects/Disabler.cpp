#include "ui_effects/Disabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/data/TypeRegistry.h"

// The routine stops with the object, so every enable starts a fresh wait.
void Disabler::OnEnable() {
    StartRoutine(DisableLater());
}

Engine::Routine Disabler::DisableLater() {
    co_await Engine::Wait::Seconds{delay};
    GetGameObject().SetActive(false);
}

void Disabler::Describe(Engine::TypeBuilder<Disabler>& t) {
    t.Field("delay", &Disabler::delay);
}
