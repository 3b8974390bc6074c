#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::GameGraphics {

// Registers the quality manager, QualityDependent and the shader warm-up for content, and the
// quality table with asset checking. Safe to call twice.
void RegisterGraphicsTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::GameGraphics
