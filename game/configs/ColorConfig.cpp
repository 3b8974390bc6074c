/*
 * Binds the JSON field colorSchemes to the member that holds the parsed list.
 */
#include "game/configs/ColorConfig.h"

#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Configs {

void ColorConfig::Describe(Engine::TypeBuilder<ColorConfig>& t) {
    t.Field("colorSchemes", &ColorConfig::colorSchemes);
}

} // namespace Vellum::HyperCasualTemplate::Configs
