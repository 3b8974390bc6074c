#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::Gui {

// Registers the GUI framework's components (and the UI and animation components its content
// uses) for content; safe to call more than once.
void RegisterGuiTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::Gui
