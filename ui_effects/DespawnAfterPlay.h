#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Engine {
class ParticleEffect;
class SpawnPool;
template <class T>
class TypeBuilder;
} // namespace Engine

// Returns its pooled effect object to the game's object pool once its particle effect has
// stopped emitting and its last particle has faded.
class DespawnAfterPlay : public Engine::Component {
public:
    // The name the game's one general object pool is registered under.
    static constexpr const char* c_GamePoolName = "GamePool";

    Engine::ParticleEffect* Effect() const { return ps.Get(); }
    Engine::SpawnPool* Pool() const { return _pool.Get(); }

    void Awake() override;
    void Update() override;

    static void Describe(Engine::TypeBuilder<DespawnAfterPlay>& t);

    std::string poolName = c_GamePoolName; // editor-set

private:
    Engine::Ref<Engine::ParticleEffect> ps;
    Engine::Ref<Engine::SpawnPool> _pool;
    bool _reportedNoPool = false;
};
