#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// A place in the level where a fighter appears, with the pool templates that may appear there.
class SpawnZoneInfo : public Engine::Component {
public:
    std::vector<std::string> prefabNamesLow;

    static void Describe(Engine::TypeBuilder<SpawnZoneInfo>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
