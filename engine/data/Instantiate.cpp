/*
 * Builds live game objects from parsed templates and scene files, and copies live object trees.
 * Both jobs run in phases: the objects first, under roots held inactive, then the components, then
 * the field values, since a field may refer to something anywhere in the tree. A root gets its own
 * active state only after its values are in. When a step of the build throws, the error is logged,
 * the partial tree is destroyed and the caller gets an empty or null result.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"

#include <functional>
#include <stdexcept>

namespace Engine {

namespace {

// Turns the slot number in a stored setting into a pointer from the build in progress. Slots index
// one component's Refs, so Build makes a new one for each component. It holds only references and
// must not outlive Build's vectors.
class BuiltReferences final : public ApplyContext {
public:
    BuiltReferences(const TemplateComponent& written, const std::vector<GameObject*>& objects,
                    const std::vector<std::vector<Component*>>& components)
        : _component(written), _objects(objects), _components(components) {}

    Object* Resolve(int slot) const override {
        // Slot 1 with Refs[1] naming node 2, component 0 yields components[2][0] if WantsComponent
        // is set, otherwise objects[2]. An index out of range, including a negative one, makes
        // at() throw, which ends the build in Build's catch block.
        const WrittenRef& ref = _component.Refs.at(static_cast<std::size_t>(slot));
        const auto node = static_cast<std::size_t>(ref.Node);
        if (ref.WantsComponent) return _components.at(node).at(static_cast<std::size_t>(ref.Component));
        return _objects.at(node);
    }

private:
    const TemplateComponent& _component;
    const std::vector<GameObject*>& _objects;
    const std::vector<std::vector<Component*>>& _components;
};

// Leaves out the name, which is given at creation, and the active flag, which Build and Activate
// handle.
void ApplyNode(const TemplateNode& node, GameObject& object) {
    object.SetTag(node.Tag);
    object.SetLayer(node.Layer);
    Transform& t = object.GetTransform();
    t.SetLocalPosition(node.Position);
    t.SetLocalRotation(node.Rotation);
    t.SetLocalScale(node.Scale);
}

// Builds the given roots of a template; `createRoot` makes each root object. The roots are
// returned still inactive, for the caller to activate.
std::vector<GameObject*> Build(const Template& tpl,
                               const std::function<GameObject*(const std::string&)>& createRoot) {
    const auto& nodes = tpl.Nodes();
    // Both tables run parallel to nodes: objects[i] and components[i] belong to nodes[i], so the
    // node index in a written reference can be used directly.
    std::vector<GameObject*> objects(nodes.size(), nullptr);
    std::vector<std::vector<Component*>> components(nodes.size());
    std::vector<GameObject*> roots;
    try {
        // Objects, top-down, each root inactive before anything is under it.
        std::function<void(int, GameObject*)> create = [&](int index, GameObject* parent) {
            const TemplateNode& node = nodes[static_cast<std::size_t>(index)];
            GameObject* object = nullptr;
            if (parent) {
                object = GameObject::Create(node.Name, parent);
                // A child takes its written flag at once; only a root's flag waits for Activate.
                object->SetActive(node.Active);
            } else {
                object = createRoot(node.Name);
                object->SetActive(false);
                // Recorded before its children are built, so a throw further down still lets the
                // catch block destroy it. The order matches tpl.Roots(), which Activate relies on.
                roots.push_back(object);
            }
            objects[static_cast<std::size_t>(index)] = object;
            ApplyNode(node, *object);
            // These settings apply to the object itself and get no reference context, so they can
            // run before any component exists.
            for (const auto& setting : node.Transforms)
                setting.Kind->Apply(*object, setting.Value);
            for (int child : node.Children)
                create(child, object);
        };
        for (int root : tpl.Roots())
            create(root, nullptr);
        // Components, then their fields (references need every component to exist).
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (const TemplateComponent& written : nodes[i].Components) {
                Component* component = written.Type->AddTo(*objects[i]);
                component->SetEnabled(written.Enabled);
                // Pushed in written order, so that components[i][c] is the one built from
                // nodes[i].Components[c].
                components[i].push_back(component);
            }
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (std::size_t c = 0; c < nodes[i].Components.size(); ++c) {
                const TemplateComponent& written = nodes[i].Components[c];
                BuiltReferences refs(written, objects, components);
                void* target = written.Type->ObjectOf(*components[i][c]);
                for (const auto& setting : written.Settings)
                    setting.Field->Apply(target, setting.Value, refs);
            }
        }
    } catch (...) {
        // The exception stops here. Callers see an empty list, the same result as for a template
        // without roots.
        Debug::LogError("Could not build \"" + tpl.Path() + "\"");
        Debug::LogException(std::current_exception());
        for (GameObject* root : roots)
            GameObject::DestroyImmediate(root);
        return {};
    }
    return roots;
}

// Pairs roots[i] with tpl.Roots()[i], so the list must be Build's, complete and in order. Liveness
// is checked each time because activating one root may destroy another.
void Activate(const Template& tpl, const std::vector<GameObject*>& roots) {
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const bool active = tpl.Nodes()[static_cast<std::size_t>(tpl.Roots()[i])].Active;
        if (roots[i]->IsAlive()) roots[i]->SetActive(active);
    }
}

} // namespace

// Throws for a scene file, but returns null when the build fails or the new object does not
// survive its own activation.
GameObject* Instantiate(const Template& tpl, GameObject* parent) {
    if (tpl.IsScene()) throw std::invalid_argument("tpl: \"" + tpl.Path() + "\" is a scene file");
    auto roots = Build(tpl, [parent](const std::string& name) { return GameObject::Create(name, parent); });
    if (roots.empty()) return nullptr;
    Activate(tpl, roots);
    return roots.front()->IsAlive() ? roots.front() : nullptr;
}

GameObject* Instantiate(const TemplateRef& tpl, GameObject* parent) {
    return tpl ? Instantiate(*tpl.Get(), parent) : nullptr;
}

// Unlike the overload taking a Template, a scene file is reported through `issues`, if given, and
// yields null instead of an exception.
GameObject* Instantiate(std::string_view path, GameObject* parent, ContentIssues* issues) {
    auto tpl = Resources::LoadTemplate(path, issues);
    if (!tpl) return nullptr;
    if (tpl->IsScene()) {
        if (issues)
            AddUnique(*issues, ContentIssue{Resources::Store().DisplayName(tpl->Path()), "",
                                            "a scene file, not an object template"});
        return nullptr;
    }
    return Instantiate(*tpl, parent);
}

std::vector<GameObject*> InstantiateScene(const Template& sceneFile, Scene& scene) {
    if (!sceneFile.IsScene())
        throw std::invalid_argument("sceneFile: \"" + sceneFile.Path() + "\" is not a scene file");
    auto roots =
        Build(sceneFile, [&scene](const std::string& name) { return GameObject::CreateIn(scene, name); });
    Activate(sceneFile, roots);
    return roots;
}

// Nothing is loaded until the returned builder runs; it keeps its own copy of the path. A file
// that can't be loaded or is no scene is logged and leaves the scene as it was.
SceneBuilder FromSceneFile(std::string path) {
    return [path = std::move(path)](Scene& scene) {
        ContentIssues issues;
        auto file = Resources::LoadTemplate(path, &issues);
        if (!file) {
            // The faults themselves were logged when the file was read.
            Debug::LogError("Scene \"" + scene.Name() + "\" stays empty: \"" + path +
                            "\" could not be loaded (" + std::to_string(issues.size()) + " fault(s))");
            return;
        }
        if (!file->IsScene()) {
            Debug::LogError("Scene \"" + scene.Name() + "\" stays empty: \"" + path +
                            "\" is not a scene file");
            return;
        }
        InstantiateScene(*file, scene);
    };
}

// ---- cloning ----

GameObject* Clone(GameObject& original, GameObject* parent, ObjectMap* map) {
    return Clone(original, parent, TypeRegistry::Global(), map);
}

// A destroyed original or an unregistered component type throws before any copy is made. Failures
// after that are logged and give null.
GameObject* Clone(GameObject& original, GameObject* parent, const TypeRegistry& registry, ObjectMap* map) {
    if (original.IsDestroyed()) throw std::invalid_argument("original");
    struct Item {
        GameObject* source;
        // Index into items, or -1 for the object being cloned.
        int parent;
        std::vector<std::pair<Component*, const TypeEntry*>> components;
    };
    // Take the whole shape first: the copy may be placed inside the original.
    std::vector<Item> items;
    // Records parents before children, so the copy loop finds the parent's copy ready. For A with
    // children B and C, and D under B, the items are A(-1), B(0), D(1), C(0). Destroyed children
    // and dead components are left out.
    std::function<void(GameObject&, int)> collect = [&](GameObject& object, int parentIndex) {
        Item item{&object, parentIndex, {}};
        for (const auto& c : object.Components()) {
            if (!c->IsAlive()) continue;
            const Component& component = *c;
            const TypeEntry* entry = registry.Find(typeid(component));
            if (!entry || !entry->IsComponent())
                throw std::logic_error("Cannot clone \"" + original.Path() + "\": component " +
                                       c->TypeInfo().Name + " on \"" + object.Path() +
                                       "\" is not a registered type");
            item.components.emplace_back(c.get(), entry);
        }
        const int index = static_cast<int>(items.size());
        items.push_back(std::move(item));
        for (GameObject* child : object.Children())
            if (!child->IsDestroyed()) collect(*child, index);
    };
    collect(original, -1);

    ObjectMap local;
    // With a caller's map, entries already in it stay and are also passed to the field copies.
    ObjectMap& remap = map ? *map : local;
    std::vector<GameObject*> copies(items.size(), nullptr);
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = nullptr;
    try {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const GameObject& source = *items[i].source;
            GameObject* copy = nullptr;
            if (items[i].parent < 0) {
                copy = root = GameObject::Create(source.Name(), parent);
                copy->SetActive(false);
            } else {
                copy = GameObject::Create(source.Name(), copies[static_cast<std::size_t>(items[i].parent)]);
                copy->SetActive(source.ActiveSelf());
            }
            copies[i] = copy;
            copy->SetTag(source.Tag());
            copy->SetLayer(source.Layer());
            for (const auto& kind : registry.TransformKinds())
                kind.Copy(source, *copy);
            Transform& t = copy->GetTransform();
            t.SetLocalPosition(source.GetTransform().LocalPosition());
            t.SetLocalRotation(source.GetTransform().LocalRotation());
            t.SetLocalScale(source.GetTransform().LocalScale());
            remap[&source] = copy;
        }
        // Every component gets its copy and its remap entry before the first field is copied, so a
        // field may refer to a component later in the tree.
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (auto& [component, entry] : items[i].components) {
                Component* copy = entry->AddTo(*copies[i]);
                copy->SetEnabled(component->Enabled());
                remap[component] = copy;
                pairs.emplace_back(component, copy);
            }
        }
        for (auto& [from, to] : pairs) {
            // Find can't return null here, since collect has already rejected unregistered types.
            const TypeEntry& entry = *registry.Find(typeid(*from));
            for (const FieldInfo& field : entry.Fields())
                field.Copy(entry.ObjectOf(*from), entry.ObjectOf(*to), remap);
        }
    } catch (...) {
        Debug::LogError("Could not clone \"" + original.Path() + "\"");
        Debug::LogException(std::current_exception());
        // root is still null if creating the first object threw.
        if (root) GameObject::DestroyImmediate(root);
        return nullptr;
    }
    // Uses the original's own flag, not whether its parents are active. Activation may destroy the
    // copy, hence the check on return.
    root->SetActive(original.ActiveSelf());
    return root->IsAlive() ? root : nullptr;
}

// An empty result means the same type with all registered fields equal. For different types every
// field of `a` is listed, or "(type)" if it has none, so the mismatch still shows.
std::vector<std::string> DifferingFields(const Component& a, const Component& b, const ObjectMap* map,
                                         const TypeRegistry& registry) {
    const TypeEntry* entry = registry.Find(typeid(a));
    if (!entry) throw std::invalid_argument("a: " + a.TypeInfo().Name + " is not a registered type");
    std::vector<std::string> out;
    if (typeid(a) != typeid(b)) {
        for (const FieldInfo& field : entry->Fields())
            out.push_back(field.Name);
        if (out.empty()) out.push_back("(type)");
        return out;
    }
    for (const FieldInfo& field : entry->Fields())
        if (!field.Equal(entry->ObjectOf(a), entry->ObjectOf(b), map)) out.push_back(field.Name);
    return out;
}

} // namespace Engine
