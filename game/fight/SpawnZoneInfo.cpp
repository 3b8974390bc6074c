/*
 * Exposes the spawn zone's list of pool template names to the type builder as "prefabNamesLow".
 */
#include "game/fight/SpawnZoneInfo.h"

#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Infos {

void SpawnZoneInfo::Describe(Engine::TypeBuilder<SpawnZoneInfo>& t) {
    t.Field("prefabNamesLow", &SpawnZoneInfo::prefabNamesLow);
}

} // namespace Vellum::HyperCasualTemplate::Infos
