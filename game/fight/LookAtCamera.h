#pragma once

#include "engine/core/Component.h"

namespace Vellum::HyperCasualTemplate {

// Turns its object every frame to look the same way as the main camera (labels and sprites
// in the ring that should face the viewer).
class LookAtCamera : public Engine::Component {
public:
    void Update() override;
};

} // namespace Vellum::HyperCasualTemplate
