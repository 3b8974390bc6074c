#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate {

// Registers the fighters' components: the fighter info and its spawn zones, the fighters'
// system, the receivers of the clips' events, the ragdoll and the props, and binds the
// clips' event names; with them the engine's physics, animation and display components their
// content is made of. Safe to call twice.
void RegisterFighterTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::HyperCasualTemplate
