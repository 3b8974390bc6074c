#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

// Switches its object off `delay` seconds of game time after each time it is switched on.
class Disabler : public Engine::Component {
public:
    float delay = 3.0f; // editor-set

    void OnEnable() override;

    static void Describe(Engine::TypeBuilder<Disabler>& t);

private:
    Engine::Routine DisableLater();
};
