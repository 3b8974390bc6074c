#pragma once

#include <ostream>

namespace Engine {
class TypeRegistry;
}

namespace Vellum::HyperCasualTemplate {

// Registers the game's components, config assets and enums under their dotted full names,
// the loaders of the game's audio clips, and the rules asset checking applies to the game's
// config assets. Safe to call twice.
void RegisterGameTypes(Engine::TypeRegistry& registry);

// Checks the game's config assets under the installed asset root; prints each fault as
// "quizbrawl: FILE: PATH: message" on `err` and returns 1 when there is any, else 0.
int RefuseBrokenContent(std::ostream& err);

} // namespace Vellum::HyperCasualTemplate
