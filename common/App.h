#pragma once

#include "common/Container.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Quillon::Common {

// The entry component of the game scene: owns the game's contract container and names the
// scene object that holds the gameplay systems.
class App : public Engine::Component {
public:
    // Lives for the whole run of the engine (a fresh one for each runtime); never disposed.
    static Container& Common();
    // The scene object of the gameplay systems, copied from the editor-set field on creation.
    static Engine::GameObject* Systems() { return SystemsRef().Get(); }
    static void SetSystems(Engine::GameObject* systems) { SystemsRef() = systems; }

    void Awake() override;

    Engine::Ref<Engine::GameObject> _systems; // editor-set

private:
    static Engine::Ref<Engine::GameObject>& SystemsRef();
};

// The framework modules' container (GUI, quality, input, vibrations, network, offline bonus);
// like App::Common, one per run of the engine.
class Modules {
public:
    static Container& All();
};

} // namespace Quillon::Common
