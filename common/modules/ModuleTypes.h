#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Quillon::Common {

// The application entry component, the device modules and touch input, with their config types
// and enums, for content.
void RegisterModuleTypes(Engine::TypeRegistry& registry);

} // namespace Quillon::Common
