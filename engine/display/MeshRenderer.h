#pragma once

#include "engine/core/Component.h"
#include "engine/display/Material.h"
#include "engine/display/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Draws a mesh with a material at its object's transform, for every camera whose culling
// mask holds the object's layer. Meshes and materials are shared between renderers.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : _mesh(std::move(mesh)), _material(std::move(material)) {}
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    // The layer of its object (0..31).
    int Layer() const;
    // Live, with a mesh and a material: something to draw.
    bool IsDrawable() const { return IsActiveAndEnabled() && _mesh && _material; }

    // Renderers between OnEnable and OnDisable, in the order they became live. The renderer
    // walks this list each frame instead of searching the scenes.
    static const std::vector<MeshRenderer*>& Live();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
};

} // namespace Engine
