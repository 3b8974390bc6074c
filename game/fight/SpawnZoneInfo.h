#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Vellum::HyperCasualTemplate::Infos {

// A place in the level where a fighter appears: the object-pool templates that may spawn here.
class SpawnZoneInfo : public Engine::Component {
public:
    std::vector<std::string> prefabNamesLow;
};

} // namespace Vellum::HyperCasualTemplate::Infos
