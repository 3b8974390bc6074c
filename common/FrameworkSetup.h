#pragma once

namespace Quillon::Common {

// Connects the shared helpers to the engine pieces they use (cloning scene objects through
// the type registry, copying UI rectangle offsets) and registers the engine's content types.
// Safe to call more than once; the executable calls it at start-up, tests where they need it.
void InstallFrameworkSeams();

} // namespace Quillon::Common
