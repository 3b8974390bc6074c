#pragma once

namespace Engine {

class ResourceStore;
class TypeRegistry;

// Registers the display components for content; calling it again adds nothing. Also
// calls RegisterDisplayContent(Resources::Store()), since their asset fields load through it. Fields go
// through the components' setters, so their checks apply.
//   Engine.MeshRenderer  mesh, material (see DisplayFieldTraits.h)
//   Engine.Camera        fieldOfView, clipPlanes ([near, far]), depth, cullingMask (an int of
//                        layer bits), clearFlags ("Skybox", "SolidColor", "Depth", "Nothing"),
//                        backgroundColor, copyFromGlobal
//   Engine.Light         type ("Directional"), color ([r, g, b]), intensity
void RegisterDisplayTypes(TypeRegistry& registry);

// Meshes (".json", ".obj") load through `store` with Mesh::Load, and asset checking reads every
// file under "meshes/" the same way.
void RegisterDisplayContent(ResourceStore& store);

} // namespace Engine
