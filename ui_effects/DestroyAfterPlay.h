#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ParticleEffect;
template <class T>
class TypeBuilder;
} // namespace Engine

namespace Quillon::Common::UI {

// Destroys its object once its particle effect has stopped emitting and its last particle
// has faded.
class DestroyAfterPlay : public Engine::Component {
public:
    Engine::ParticleEffect* Effect() const { return ps.Get(); }

    void Start() override;
    void Update() override;

    static void Describe(Engine::TypeBuilder<DestroyAfterPlay>& t);

private:
    Engine::Ref<Engine::ParticleEffect> ps;
    bool _destroying = false;
};

} // namespace Quillon::Common::UI
