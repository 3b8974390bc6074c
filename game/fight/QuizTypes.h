#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate {

// The quiz's system and its colour names, for content; safe to call again.
void RegisterQuizTypes(Engine::TypeRegistry& registry);

} // namespace Vellum::HyperCasualTemplate
