#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::UI {

// Registers the UI effect and widget components (and the GUI framework's tab strip and
// scroller) with their editor-set fields. Calling it again changes nothing.
void RegisterUiEffectsTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::UI
