#pragma once

#include "engine/data/TypeRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <any>
#include <string>
#include <vector>

namespace Engine {

// One field value read from a file.
struct ComponentSetting {
    const FieldInfo* Field = nullptr;
    std::any Value;
};

// A component of a template object: its type, enabled flag, the fields the file sets (the
// others keep the component's own defaults) and the references those fields hold.
struct TemplateComponent {
    const TypeEntry* Type = nullptr;
    bool Enabled = true;
    std::vector<ComponentSetting> Settings;
    std::vector<WrittenRef> Refs;
};

struct TransformSetting {
    const TransformKind* Kind = nullptr;
    std::any Value;
};

// One object of a template, nested templates already expanded into it.
struct TemplateNode {
    std::string Name = "GameObject";
    bool Active = true;
    std::string Tag = "Untagged";
    int Layer = 0;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    std::vector<TransformSetting> Transforms; // registered transform kinds
    std::vector<TemplateComponent> Components;
    int Parent = -1;
    std::vector<int> Children;
};

// A validated template or scene file: a hierarchy ready to instantiate. Only files without
// faults become one. It points into the type registry it was read with, which must outlive
// it (the global one does).
class Template {
public:
    enum class Kind { Object, Scene };

    Kind GetKind() const { return _kind; }
    bool IsScene() const { return _kind == Kind::Scene; }
    // The resource path it was read from.
    const std::string& Path() const { return _path; }
    // Scene files: the name they give the scene.
    const std::string& SceneName() const { return _sceneName; }

    const std::vector<TemplateNode>& Nodes() const { return _nodes; }
    // Top objects: the one root of an object template, the roots of a scene.
    const std::vector<int>& Roots() const { return _roots; }
    const TemplateNode& Root() const { return _nodes.at(static_cast<std::size_t>(_roots.at(0))); }
    // Levels below the top objects (0: the roots have no children).
    int Depth() const { return _depth; }
    // Objects plus components an instantiation creates.
    std::size_t Created() const { return _created; }

private:
    friend class Detail::FileReader;
    Kind _kind = Kind::Object;
    std::string _path;
    std::string _sceneName;
    std::vector<TemplateNode> _nodes;
    std::vector<int> _roots;
    int _depth = 0;
    std::size_t _created = 0;
};

} // namespace Engine
