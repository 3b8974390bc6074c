#pragma once

namespace Engine {

class ResourceStore;
class TypeRegistry;

// Registers the animation components for content; calling it again adds nothing. Also
// calls RegisterAnimationContent(Resources::Store()), since their asset fields load through it.
//   Engine.Animator   updateMode ("Normal", "UnscaledTime"), controller (the resource path
//                     of a controller document, read and checked with the file naming it)
//   Engine.Animation  playAutomatically
void RegisterAnimationTypes(TypeRegistry& registry);

// Controllers load through `store` (any ".json" path asked for as an AnimatorController), and
// asset checking reads controller and clip documents (ANIMATOR_FORMAT.md) with the same
// readers: a document with "layers" is a controller, one with "length" and "curves" or
// "events" a clip.
void RegisterAnimationContent(ResourceStore& store);

} // namespace Engine
