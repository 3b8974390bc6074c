#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate {

// The level flow's components: the level-state, bar-panel and game-status systems and the
// clickable 3D objects.
void RegisterLevelTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::HyperCasualTemplate
