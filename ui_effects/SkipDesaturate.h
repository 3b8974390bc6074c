#pragma once

#include "engine/core/Component.h"

namespace Vellum::Utils::Desaturate {

// Marks a branch of the UI that desaturation leaves alone (it and all its descendants).
class SkipDesaturate : public Engine::Component {
public:
    SkipDesaturate() = default;
};

} // namespace Vellum::Utils::Desaturate
