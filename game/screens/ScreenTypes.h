#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate::Gui {

// The game's screens for content, each bound to the slot the managers open it through.
void RegisterScreenTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::HyperCasualTemplate::Gui
