#include "engine/data/FileReader.h"

#include <algorithm>

namespace Engine::Detail {

namespace {
std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

bool ValidName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos;
}
} // namespace

FileReader::FileReader(ResourceStore& store, std::string path)
    : _store(store), _registry(store.Registry()), _path(std::move(path)), _display(store.DisplayName(_path)) {
}

void FileReader::Issue(const std::string& path, std::string message) {
    _ok = false;
    AddUnique(_issues, ContentIssue{_display, path, std::move(message)});
}

std::optional<Json> FileReader::Parse(const std::string& text) {
    std::string position, reason;
    auto doc = ParseJson(text, position, reason);
    if (!doc) {
        Issue(position, reason);
        return std::nullopt;
    }
    if (!doc->is_object()) {
        Issue("", "expected a JSON object at the top, got " + DescribeJson(*doc));
        return std::nullopt;
    }
    return doc;
}

// ---- templates and scenes ----

std::shared_ptr<Template> FileReader::ReadTemplate(const std::string& text) {
    auto doc = Parse(text);
    if (!doc) return nullptr;
    std::string sceneName;
    if (doc->contains("config")) {
        Issue("", "this is a config file, not a template or scene");
        return nullptr;
    }
    if (doc->contains("scene")) {
        _scene = true;
        for (auto& [key, value] : doc->items()) {
            if (key == "scene") {
                if (value.is_string() && !value.get_ref<const std::string&>().empty())
                    sceneName = value.get<std::string>();
                else
                    Issue(key, "expected a scene name (a non-empty string), got " + DescribeJson(value));
            } else if (key == "roots") {
                if (!value.is_array()) {
                    Issue(key, "expected an array of objects, got " + DescribeJson(value));
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const int root = ParseObject(value[i], IndexPath(key, i), -1);
                    if (root >= 0) _roots.push_back(root);
                }
            } else {
                Issue(key, "unknown key " + Quote(key) + " in a scene file");
            }
        }
    } else {
        const int root = ParseObject(*doc, "", -1);
        if (root >= 0) _roots.push_back(root);
    }
    ResolveRefs();
    if (!_ok) return nullptr;
    auto result = std::make_shared<Template>();
    result->_kind = _scene ? Template::Kind::Scene : Template::Kind::Object;
    result->_path = _path;
    result->_sceneName = std::move(sceneName);
    result->_nodes = std::move(_nodes);
    result->_roots = std::move(_roots);
    return result;
}

int FileReader::AddNode(int parent) {
    const int index = static_cast<int>(_nodes.size());
    _nodes.emplace_back();
    _nodes.back().Parent = parent;
    if (parent >= 0) _nodes[static_cast<std::size_t>(parent)].Children.push_back(index);
    return index;
}

int FileReader::Embed(const Template& nested, int parent) {
    const int offset = static_cast<int>(_nodes.size());
    for (const TemplateNode& source : nested.Nodes()) {
        TemplateNode node = source;
        node.Parent = source.Parent < 0 ? parent : source.Parent + offset;
        for (int& child : node.Children)
            child += offset;
        for (auto& component : node.Components)
            for (auto& ref : component.Refs)
                if (ref.Node >= 0) ref.Node += offset;
        _nodes.push_back(std::move(node));
    }
    const int root = nested.Roots().front() + offset;
    if (parent >= 0) _nodes[static_cast<std::size_t>(parent)].Children.push_back(root);
    return root;
}

int FileReader::ParseObject(const Json& object, const std::string& path, int parent) {
    if (!object.is_object()) {
        Issue(path, "expected an object, got " + DescribeJson(object));
        return -1;
    }
    int index = -1;
    const auto templateKey = object.find("template");
    const bool instance = templateKey != object.end();
    bool nestedLoaded = false;
    if (instance) {
        const std::string keyPath = JoinPath(path, "template");
        if (!templateKey->is_string() || templateKey->get_ref<const std::string&>().empty()) {
            Issue(keyPath,
                  "expected a template path (a non-empty string), got " + DescribeJson(*templateKey));
        } else if (auto nested = LoadTemplate(templateKey->get<std::string>(), keyPath)) {
            index = Embed(*nested, parent);
            nestedLoaded = true;
        }
    }
    if (index < 0) index = AddNode(parent);
    auto node = [this, index]() -> TemplateNode& { return _nodes[static_cast<std::size_t>(index)]; };

    for (auto& [key, value] : object.items()) {
        const std::string keyPath = JoinPath(path, key);
        if (key == "template" || key == "overrides") {
            // read above / below
        } else if (key == "name") {
            if (value.is_string() && ValidName(value.get_ref<const std::string&>()))
                node().Name = value.get<std::string>();
            else
                Issue(keyPath,
                      "expected a name (a non-empty string without '/'), got " + DescribeJson(value));
        } else if (key == "active") {
            if (auto v = FieldTraits<bool>::Parse(value, *this, keyPath)) node().Active = *v;
        } else if (key == "tag") {
            if (auto v = FieldTraits<std::string>::Parse(value, *this, keyPath)) node().Tag = *v;
        } else if (key == "layer") {
            if (auto v = FieldTraits<int>::Parse(value, *this, keyPath)) {
                if (*v < 0 || *v > 31)
                    Issue(keyPath, "a layer is 0 to 31, got " + std::to_string(*v));
                else
                    node().Layer = *v;
            }
        } else if (key == "transform") {
            ParseTransform(value, keyPath, index);
        } else if (key == "components") {
            if (!value.is_array()) {
                Issue(keyPath, "expected an array of components, got " + DescribeJson(value));
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i)
                ParseComponent(value[i], IndexPath(keyPath, i), index);
        } else if (key == "children") {
            if (!value.is_array()) {
                Issue(keyPath, "expected an array of objects, got " + DescribeJson(value));
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i)
                ParseObject(value[i], IndexPath(keyPath, i), index);
        } else if (const TransformKind* kind = _registry.FindTransformKind(key)) {
            auto parsed = kind->Parse(value, *this, keyPath);
            if (!parsed) continue;
            auto& list = node().Transforms;
            auto same = std::find_if(list.begin(), list.end(), [&](auto& t) { return t.Kind == kind; });
            if (same != list.end())
                same->Value = std::move(*parsed);
            else
                list.push_back({kind, std::move(*parsed)});
        } else {
            Issue(keyPath, "unknown key " + Quote(key));
        }
    }
    if (auto overrides = object.find("overrides"); overrides != object.end()) {
        if (!instance)
            Issue(JoinPath(path, "overrides"),
                  "overrides apply to template instances only (objects with \"template\")");
        else if (nestedLoaded)
            ParseOverrides(*overrides, JoinPath(path, "overrides"), index);
    }
    return index;
}

void FileReader::ParseTransform(const Json& value, const std::string& path, int node) {
    if (!value.is_object()) {
        Issue(path, "expected {\"position\", \"rotation\", \"scale\"}, got " + DescribeJson(value));
        return;
    }
    for (auto& [key, item] : value.items()) {
        const std::string keyPath = JoinPath(path, key);
        TemplateNode& n = _nodes[static_cast<std::size_t>(node)];
        if (key == "position") {
            if (auto v = FieldTraits<glm::vec3>::Parse(item, *this, keyPath)) n.Position = *v;
        } else if (key == "rotation") {
            if (auto v = FieldTraits<glm::quat>::Parse(item, *this, keyPath)) n.Rotation = *v;
        } else if (key == "scale") {
            if (auto v = FieldTraits<glm::vec3>::Parse(item, *this, keyPath)) n.Scale = *v;
        } else {
            Issue(keyPath, "unknown key " + Quote(key) + " in a transform");
        }
    }
}

const TypeEntry* FileReader::FindComponentType(const Json& name, const std::string& path) {
    if (!name.is_string()) {
        Issue(path, "expected a component type name (a string), got " + DescribeJson(name));
        return nullptr;
    }
    const auto& text = name.get_ref<const std::string&>();
    std::string problem;
    const TypeEntry* entry = _registry.Find(text, &problem);
    if (!entry) {
        Issue(path, problem.rfind("unknown", 0) == 0 ? "unknown component type " + Quote(text) : problem);
        return nullptr;
    }
    if (!entry->IsComponent()) {
        Issue(path, entry->FullName() + " is a config type, not a component type");
        return nullptr;
    }
    return entry;
}

void FileReader::ParseComponent(const Json& value, const std::string& path, int node) {
    if (!value.is_object()) {
        Issue(path, "expected a component object, got " + DescribeJson(value));
        return;
    }
    const TypeEntry* type = nullptr;
    if (auto it = value.find("type"); it == value.end())
        Issue(path, "a component needs a \"type\"");
    else
        type = FindComponentType(*it, JoinPath(path, "type"));
    bool enabled = true;
    for (auto& [key, item] : value.items()) {
        if (key == "type" || key == "fields") continue;
        if (key == "enabled") {
            if (auto v = FieldTraits<bool>::Parse(item, *this, JoinPath(path, key))) enabled = *v;
        } else {
            Issue(JoinPath(path, key), "unknown key " + Quote(key) + " in a component");
        }
    }
    if (!type) return; // its fields cannot be checked without it
    auto& components = _nodes[static_cast<std::size_t>(node)].Components;
    const int index = static_cast<int>(components.size());
    components.push_back(TemplateComponent{type, enabled, {}, {}});
    if (auto fields = value.find("fields"); fields != value.end()) ParseFields(*fields, path, node, index);
}

void FileReader::ParseFields(const Json& fields, const std::string& path, int node, int component) {
    if (!fields.is_object()) {
        Issue(JoinPath(path, "fields"), "expected an object of field values, got " + DescribeJson(fields));
        return;
    }
    for (auto& [key, value] : fields.items()) {
        const std::string fieldPath = JoinPath(path, key);
        const TypeEntry& type =
            *_nodes[static_cast<std::size_t>(node)].Components[static_cast<std::size_t>(component)].Type;
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            Issue(fieldPath, "unknown field " + Quote(key) + " of " + type.FullName());
            continue;
        }
        _fieldNode = node;
        _fieldComponent = component;
        auto parsed = field->Parse(value, *this, fieldPath);
        _fieldNode = _fieldComponent = -1;
        if (!parsed) continue;
        auto& settings =
            _nodes[static_cast<std::size_t>(node)].Components[static_cast<std::size_t>(component)].Settings;
        auto same = std::find_if(settings.begin(), settings.end(), [&](auto& s) { return s.Field == field; });
        if (same != settings.end())
            same->Value = std::move(*parsed);
        else
            settings.push_back({field, std::move(*parsed)});
    }
    // Apply in the order the type declares its fields, not the file's key order (which the
    // JSON reader sorts): a setter may rely on one declared before it.
    const TypeEntry& type =
        *_nodes[static_cast<std::size_t>(node)].Components[static_cast<std::size_t>(component)].Type;
    auto order = [&](const FieldInfo* f) {
        const auto& all = type.Fields();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (&all[i] == f) return i;
        return all.size();
    };
    auto& settings =
        _nodes[static_cast<std::size_t>(node)].Components[static_cast<std::size_t>(component)].Settings;
    std::stable_sort(settings.begin(), settings.end(),
                     [&](const auto& a, const auto& b) { return order(a.Field) < order(b.Field); });
}

void FileReader::ParseOverrides(const Json& value, const std::string& path, int instanceRoot) {
    if (!value.is_array()) {
        Issue(path, "expected an array of overrides, got " + DescribeJson(value));
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        const std::string entryPath = IndexPath(path, i);
        if (!entry.is_object()) {
            Issue(entryPath, "expected an override object, got " + DescribeJson(entry));
            continue;
        }
        int target = -1;
        auto pathKey = entry.find("path");
        if (pathKey == entry.end()) {
            Issue(entryPath, "an override needs a \"path\" (\"\" for the instance root)");
        } else if (!pathKey->is_string()) {
            Issue(JoinPath(entryPath, "path"),
                  "expected an object path (a string), got " + DescribeJson(*pathKey));
        } else {
            std::string error;
            target = FindNode(instanceRoot, pathKey->get<std::string>(), error);
            if (target < 0) Issue(JoinPath(entryPath, "path"), error);
        }
        int component = -1;
        bool componentAsked = false;
        for (auto& [key, item] : entry.items()) {
            const std::string keyPath = JoinPath(entryPath, key);
            if (key == "path" || key == "fields") continue;
            if (key == "active") {
                auto v = FieldTraits<bool>::Parse(item, *this, keyPath);
                if (v && target >= 0) _nodes[static_cast<std::size_t>(target)].Active = *v;
            } else if (key == "component") {
                componentAsked = true;
                const TypeEntry* type = FindComponentType(item, keyPath);
                if (!type || target < 0) continue;
                const auto& components = _nodes[static_cast<std::size_t>(target)].Components;
                for (std::size_t c = 0; c < components.size() && component < 0; ++c)
                    if (components[c].Type->IsA(*type)) component = static_cast<int>(c);
                if (component < 0)
                    Issue(keyPath, "object at path " + Quote(pathKey->get<std::string>()) + " has no " +
                                       type->FullName() + " component");
            } else {
                Issue(keyPath, "unknown key " + Quote(key) + " in an override");
            }
        }
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            if (!componentAsked)
                Issue(JoinPath(entryPath, "fields"), "override fields need a \"component\" to apply to");
            else if (component >= 0)
                ParseFields(*fields, entryPath, target, component);
        }
    }
}

int FileReader::FindNode(int from, const std::string& path, std::string& error) const {
    int current = from;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string segment =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            error =
                "\"..\" is not allowed in object paths (" + Quote(path) + "): they start at the file's root";
            return -1;
        }
        const std::vector<int>& candidates =
            current < 0 ? _roots : _nodes[static_cast<std::size_t>(current)].Children;
        int found = -1;
        for (int candidate : candidates) {
            if (_nodes[static_cast<std::size_t>(candidate)].Name != segment) continue;
            if (found >= 0) {
                error = "object path " + Quote(path) + " is ambiguous: more than one object is named " +
                        Quote(segment);
                return -1;
            }
            found = candidate;
        }
        if (found < 0) {
            error = "no object at path " + Quote(path);
            return -1;
        }
        current = found;
    }
    if (current < 0) error = "a path in a scene file starts with the name of a root object";
    return current;
}

void FileReader::ResolveRefs() {
    const int base = _scene || _roots.empty() ? -1 : _roots.front();
    for (const Pending& p : _pending) {
        WrittenRef& ref = _nodes[static_cast<std::size_t>(p.Node)]
                              .Components[static_cast<std::size_t>(p.Component)]
                              .Refs[static_cast<std::size_t>(p.Slot)];
        std::string error;
        const int target = FindNode(base, ref.Path, error);
        if (target < 0) {
            Issue(ref.JsonPath, error);
            continue;
        }
        ref.Node = target;
        if (!ref.WantsComponent) continue;
        const auto& components = _nodes[static_cast<std::size_t>(target)].Components;
        int found = -1;
        if (!ref.ComponentType.empty()) {
            const TypeEntry* named = FindComponentType(ref.ComponentType, ref.JsonPath);
            if (!named) continue;
            if (!ref.Accepts(named->Thrower())) {
                Issue(ref.JsonPath,
                      "a " + named->FullName() + " component does not fit a " + ref.FieldKind + " field");
                continue;
            }
            for (std::size_t c = 0; c < components.size() && found < 0; ++c)
                if (components[c].Type->IsA(*named)) found = static_cast<int>(c);
            if (found < 0)
                Issue(ref.JsonPath,
                      "object at path " + Quote(ref.Path) + " has no " + named->FullName() + " component");
        } else {
            for (std::size_t c = 0; c < components.size() && found < 0; ++c)
                if (ref.Accepts(components[c].Type->Thrower())) found = static_cast<int>(c);
            if (found < 0)
                Issue(ref.JsonPath, "object at path " + Quote(ref.Path) + " has no component that fits a " +
                                        ref.FieldKind + " field");
        }
        ref.Component = found;
    }
}

// ---- configs ----

namespace {
class NoReferences final : public ApplyContext {
public:
    Object* Resolve(int) const override { return nullptr; }
};
} // namespace

std::shared_ptr<void> FileReader::ReadConfig(const TypeEntry& type, const std::string& text) {
    auto doc = Parse(text);
    if (!doc) return nullptr;
    std::vector<ComponentSetting> settings;
    // A bad entry faults itself only; a file of another type (or none) gives nothing.
    bool typeMatches = doc->contains("config");
    if (!typeMatches) Issue("", "a config file needs \"config\": the name of its config type");
    for (auto& [key, value] : doc->items()) {
        if (key == "config") {
            const bool matches =
                value.is_string() && (value.get_ref<const std::string&>() == type.FullName() ||
                                      value.get_ref<const std::string&>() == type.ShortName());
            if (!matches) {
                typeMatches = false;
                Issue(key, "expected config type " + Quote(type.FullName()) + ", got " + DescribeJson(value));
            }
        } else if (key == "fields") {
            if (!value.is_object()) {
                Issue(key, "expected an object of field values, got " + DescribeJson(value));
                continue;
            }
            for (auto& [name, item] : value.items()) {
                const FieldInfo* field = type.FindField(name);
                if (!field) {
                    Issue(name, "unknown field " + Quote(name) + " of " + type.FullName());
                    continue;
                }
                if (auto parsed = field->Parse(item, *this, name))
                    settings.push_back({field, std::move(*parsed)});
            }
        } else {
            Issue(key, "unknown key " + Quote(key) + " in a config file");
        }
    }
    if (!typeMatches) return nullptr;
    auto object = type.CreateObject();
    NoReferences none;
    for (const auto& setting : settings)
        setting.Field->Apply(object.get(), setting.Value, none);
    return object;
}

// ---- ParseContext ----

int FileReader::AddRef(WrittenRef written) {
    if (_fieldNode < 0) {
        Issue(written.JsonPath, "references to scene objects belong in templates and scenes");
        return -1;
    }
    auto& component =
        _nodes[static_cast<std::size_t>(_fieldNode)].Components[static_cast<std::size_t>(_fieldComponent)];
    const int slot = static_cast<int>(component.Refs.size());
    component.Refs.push_back(std::move(written));
    _pending.push_back({_fieldNode, _fieldComponent, slot});
    return slot;
}

const EnumInfo* FileReader::FindEnum(std::type_index type) const {
    return _registry.FindEnum(type);
}

bool FileReader::CheckAsset(const std::string& path, std::type_index type, const std::string& jsonPath) {
    auto canonical = ResourceStore::Normalize(path);
    if (!canonical) {
        Issue(jsonPath, "asset path " + Quote(path) + " does not stay inside the asset folder");
        return false;
    }
    if (auto problem = _store.AssetProblem(type, *canonical)) {
        Issue(jsonPath, *problem);
        return false;
    }
    return true;
}

std::shared_ptr<const Template> FileReader::LoadTemplate(const std::string& path,
                                                         const std::string& jsonPath) {
    auto canonical = ResourceStore::Normalize(path);
    if (!canonical) {
        Issue(jsonPath, "template path " + Quote(path) + " does not stay inside the asset folder");
        return nullptr;
    }
    const auto& loading = _store._loading;
    if (auto it = std::find(loading.begin(), loading.end(), *canonical); it != loading.end()) {
        std::string chain;
        for (; it != loading.end(); ++it)
            chain += *it + " -> ";
        Issue(jsonPath, "template cycle: " + chain + *canonical);
        return nullptr;
    }
    const auto& slot = _store.ReadTemplateFile(*canonical);
    if (slot.Missing) {
        Issue(jsonPath, "no template file " + Quote(*canonical));
        return nullptr;
    }
    if (!slot.Value) {
        _ok = false;
        AddUnique(_issues, slot.Issues);
        return nullptr;
    }
    if (slot.Value->IsScene()) {
        Issue(jsonPath, Quote(*canonical) + " is a scene file, not a template");
        return nullptr;
    }
    return slot.Value;
}

} // namespace Engine::Detail
