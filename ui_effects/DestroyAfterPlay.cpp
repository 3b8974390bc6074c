/*
 * Watches the particle effect found at start and destroys the object when no live particles
 * remain; without an effect, the object stays.
 */
#include "ui_effects/DestroyAfterPlay.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/ParticleEffect.h"

namespace Quillon::Common::UI {

void DestroyAfterPlay::Start() {
    ps = Engine::Ref<Engine::ParticleEffect>(GetComponent<Engine::ParticleEffect>());
}

void DestroyAfterPlay::Update() {
    auto* effect = ps.Get();
    if (_destroying || !effect || effect->HasLiveParticles()) return;
    // Keeps a later Update from requesting the destruction twice.
    _destroying = true;
    Engine::GameObject::Destroy(&GetGameObject());
}

void DestroyAfterPlay::Describe(Engine::TypeBuilder<DestroyAfterPlay>&) {}

} // namespace Quillon::Common::UI
