#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate {

// Registers the components around the fight itself: the upgrade offers and the stats panel,
// the crowd, the ring camera and the colour schemes. Safe to call twice.
void RegisterArenaTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::HyperCasualTemplate
