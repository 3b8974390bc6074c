#include "ui_effects/DespawnAfterPlay.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/ParticleEffect.h"
#include "engine/services/ObjectPool.h"
#include "messaging/VellumLog.h"

void DespawnAfterPlay::Awake() {
    _pool = Engine::Ref<Engine::SpawnPool>(Engine::SpawnPool::Find(poolName));
    ps = Engine::Ref<Engine::ParticleEffect>(GetComponent<Engine::ParticleEffect>());
}

void DespawnAfterPlay::Update() {
    auto* effect = ps.Get();
    if (!effect || effect->HasLiveParticles()) return;
    // The pool may have been made after this object woke.
    if (!_pool) _pool = Engine::Ref<Engine::SpawnPool>(Engine::SpawnPool::Find(poolName));
    auto* pool = _pool.Get();
    if (pool && pool->Despawn(&GetGameObject())) return;
    // Not from the pool (or no pool): switch it off so the spent effect does not linger.
    if (!pool && !_reportedNoPool) {
        _reportedNoPool = true;
        Vellum::Utils::VellumLog::LogErrorFormat("DespawnAfterPlay: no object pool named {0}", poolName);
    }
    GetGameObject().SetActive(false);
}

void DespawnAfterPlay::Describe(Engine::TypeBuilder<DespawnAfterPlay>& t) {
    t.Field("poolName", &DespawnAfterPlay::poolName);
}
