#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: a name, a build index (-1 for scenes made at run time and for the
// persistent scene) and its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _live; }
    bool IsPersistent() const { return _persistent; }
    std::vector<GameObject*> RootObjects() const;
    std::size_t RootCount() const { return _roots.size(); }
    // Walking roots by index allocates nothing (RootObjects builds a list).
    GameObject* RootAt(std::size_t index) const { return _roots.at(index).get(); }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;

    std::string _name;
    int _buildIndex;
    bool _live = false; // objects of a scene still being built are not active in hierarchy
    bool _persistent = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

} // namespace Engine
