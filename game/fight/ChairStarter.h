#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// On a chair prop with a rigid body: each time it is shown it stands in its place, at rest.
class ChairStarter : public Engine::Component {
public:
    glm::vec3 BasePos{0.0f};
    glm::vec3 BaseRot{0.0f}; // local Euler angles, taken when the component is created

    void Awake() override;
    void OnEnable() override;

    static void Describe(Engine::TypeBuilder<ChairStarter>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
