/*
 * Owns a scene's root objects and looks them up, leaving out those already destroyed.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

// Defined here because destroying the unique_ptr roots needs the complete GameObject type, which
// the header only declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& root : _roots)
        if (!root->IsDestroyed()) out.push_back(root.get());
    return out;
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (auto& root : _roots)
        if (!root->IsDestroyed() && root->Name() == name) return root.get();
    return nullptr;
}

} // namespace Engine
