#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate::Gui {

// The collection, settings, rate-us, upgrade and developer screens for content, each bound to
// the slot the managers open it through.
void RegisterMenuScreenTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::HyperCasualTemplate::Gui
