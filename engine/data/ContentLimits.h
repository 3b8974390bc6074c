#pragma once

// Bounds on what one content file may ask of the loader. Authored content stays far below
// them; they exist so that a hostile or machine-made file ends in a fault naming it, not in a
// stack overflow or an allocation failure.

#include <cstddef>

namespace Engine::ContentLimits {

// Bytes of one JSON content file.
inline constexpr std::size_t kMaxFileBytes = 8u << 20;
// Arrays and objects inside one another in one JSON document.
inline constexpr int kMaxJsonDepth = 256;
// Levels of one template's object hierarchy, nested templates expanded (the root is level 0).
inline constexpr int kMaxObjectDepth = 100;
// Template files inside one another (a file nesting another that nests a third: 3).
inline constexpr int kMaxTemplateNesting = 16;
// Objects plus components one template (nested templates expanded) may create.
inline constexpr std::size_t kMaxCreated = 100000;

} // namespace Engine::ContentLimits
