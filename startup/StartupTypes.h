#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate::Initialization {

// The loading screen, for the first scene's content.
void RegisterStartupTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::HyperCasualTemplate::Initialization
