#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Vellum::HyperCasualTemplate::Infos {

// On the ragdoll's root: puts it back where it stood the first time each time the fight
// enables it again, so a reused fighter's ragdoll starts from the same place. The place is
// kept relative to the parent, so a fighter spawned at another mark keeps its body with it.
class RagdollStarter : public Engine::Component {
public:
    glm::vec3 basePos{0.0f};
    bool isSecondBorn = false;

    void OnEnable() override;
    // Animation event: the current place becomes the one to return to.
    void RememberRagdollPosStarter();
};

} // namespace Vellum::HyperCasualTemplate::Infos
