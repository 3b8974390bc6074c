#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetRef.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Template.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

// Builds a template's hierarchy under `parent` (nullptr: a root of the active scene).
// Everything is built under an inactive root: objects, components, every field and
// reference; only then does the root take its authored active flag, so Awake and OnEnable
// see fully set fields. Returns the root, or nullptr (logged) if building failed. A scene
// file is not an object template (std::invalid_argument).
GameObject* Instantiate(const Template& tpl, GameObject* parent = nullptr);
// The same for a template field; nullptr when it is empty.
GameObject* Instantiate(const TemplateRef& tpl, GameObject* parent = nullptr);
// Loads (cached) and builds the template at a resource path. nullptr when the file is
// missing or has faults; `issues` (if given) receives why.
GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr, ContentIssues* issues = nullptr);

// Builds the roots of a scene file into `scene`.
std::vector<GameObject*> InstantiateScene(const Template& sceneFile, Scene& scene);
// A builder for SceneManager::AddToBuild that fills the scene from a scene file (loaded
// when the scene loads; faults are logged and leave the scene empty).
SceneBuilder FromSceneFile(std::string path);

// Copies a live hierarchy: names, tags, layers, active flags, transforms (registered kinds
// included), components with their enabled flags and the current values of their
// registered fields. References to objects inside the copied hierarchy point at the copies;
// others are kept. Like Instantiate, the copy is built inactive and activated last. `map`
// (if given) receives each original object and component with its copy. Every component
// must be of a registered type (std::logic_error otherwise, before anything is built).
GameObject* Clone(GameObject& original, GameObject* parent = nullptr, ObjectMap* map = nullptr);
GameObject* Clone(GameObject& original, GameObject* parent, const TypeRegistry& registry,
                  ObjectMap* map = nullptr);

// The names of the registered fields whose values differ between two components of the same
// type (all of them when the types differ); with a map, references compare through it.
std::vector<std::string> DifferingFields(const Component& a, const Component& b,
                                         const ObjectMap* map = nullptr,
                                         const TypeRegistry& registry = TypeRegistry::Global());

} // namespace Engine
