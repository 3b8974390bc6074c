/*
 * Turns the JSON text of a template, scene or config into a live result and gathers issues that
 * say where the text is wrong. ReadTemplate walks the objects into one flat list of nodes that
 * refer to each other by index, copying nested templates in and then applying the instance's own
 * keys and overrides to the copy. References to scene objects are only noted during the walk, and
 * ResolveRefs looks them up once the whole tree is built. An issue leaves ReadTemplate without a
 * result, while ReadConfig drops the faulty entry and keeps the rest. ReadTemplate moves the node
 * list into its result, so a reader serves one read.
 */
#include "engine/data/FileReader.h"

#include "engine/data/ContentLimits.h"
#include "engine/data/Suggest.h"

#include <algorithm>
#include <unordered_map>

namespace Engine::Detail {

namespace {
// FindNode splits paths at '/' and skips empty segments, so an object with an empty name or a '/'
// in its name could not be reached by a path.
bool ValidName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos;
}

// Keys of an object; transform kinds add theirs.
const std::vector<std::string> kObjectKeys = {"name",       "active",   "tag",      "layer",    "transform",
                                              "components", "children", "template", "overrides"};
// These are just the suggestions for a misspelt key. What an override accepts is decided in
// ParseOverrides and ParseObjectKey, so a new key has to be added there as well as here.
const std::vector<std::string> kOverrideKeys = {"path",      "active",    "name",    "tag",   "layer",
                                                "transform", "component", "enabled", "fields"};

// How messages name each element of an array of objects: its name when no sibling shares
// it, else its JSON index ("children[3]").
std::vector<std::string> Segments(const Json& array, const std::string& key) {
    // Two passes, because whether a name is unique is known once the whole array has been counted.
    // Elements named A, B, A under "children" give "children[0]", "B", "children[2]".
    std::unordered_map<std::string, int> counts;
    // Runs before the elements have been checked, so it must accept anything: a non-object, or a
    // missing, non-string or invalid name, gives an empty string and the element is then called by
    // its index.
    auto nameOf = [](const Json& item) -> std::string {
        if (!item.is_object()) return {};
        auto it = item.find("name");
        if (it == item.end() || !it->is_string() || !ValidName(it->get_ref<const std::string&>())) return {};
        return it->get<std::string>();
    };
    for (const auto& item : array)
        if (auto name = nameOf(item); !name.empty()) ++counts[name];
    std::vector<std::string> out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        auto name = nameOf(array[i]);
        out.push_back(!name.empty() && counts[name] == 1 ? name : IndexPath(key, i));
    }
    return out;
}

// The root object of a template has an empty path, so its children are written without a leading
// '/'.
std::string ChildPath(const std::string& parent, const std::string& segment) {
    return parent.empty() ? segment : parent + "/" + segment;
}

// "./X" and "../X" start at the object holding the reference; others at the file's root.
bool IsRelative(const std::string& path) {
    // rfind with position 0 is a prefix test. ".." alone is relative, but "." alone, "..X" and
    // "A/../B" are not and are looked up from the top of the file.
    return path == ".." || path.rfind("../", 0) == 0 || path.rfind("./", 0) == 0;
}
} // namespace

// DisplayName is given the member _path, since the parameter of that value has been moved from by
// then. Members are initialised in the order they are declared, so _path has to stay declared
// before _display.
FileReader::FileReader(ResourceStore& store, std::string path)
    : _store(store), _registry(store.Registry()), _path(std::move(path)), _display(store.DisplayName(_path)) {
}

// Clearing _ok is what makes ReadTemplate return nothing, however small the fault. ReadConfig does
// not look at _ok, so there an issue is a report and the caller decides what to drop.
void FileReader::Issue(const std::string& path, std::string message) {
    _ok = false;
    AddUnique(_issues, ContentIssue{_display, path, std::move(message)});
}

// Both readers start here and then look up keys on the document, so a top-level array or scalar
// has to be refused first. For a syntax error the position in the text takes the place of the JSON
// path in the issue.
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
    // Tested before anything else, so a config given as a template yields this one message instead
    // of an unknown-key issue for its contents.
    if (doc->contains("config")) {
        Issue("", "this is a config file, not a template or scene");
        return nullptr;
    }
    if (doc->contains("scene")) {
        // Set before the loop because "roots" sorts before "scene" in the JSON reader, and the
        // objects are walked while _scene already matters: NodePath uses it to word the faults of
        // overrides.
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
                const auto segments = Segments(value, key);
                for (std::size_t i = 0; i < value.size() && !_overLimit; ++i) {
                    // Scene roots have parent -1 and depth 0; the scene itself gets no node. A
                    // result of -1 means no node was made, and the reason has already been
                    // reported.
                    const int root = ParseObject(value[i], segments[i], -1, 0);
                    if (root >= 0) _roots.push_back(root);
                }
            } else {
                Issue(key,
                      "unknown key " + Quote(key) + " in a scene file" + DidYouMean(key, {"scene", "roots"}));
            }
        }
    } else {
        const int root = ParseObject(*doc, "", -1, 0);
        if (root >= 0) _roots.push_back(root);
    }
    // Has to wait for the whole tree, since a reference may name an object written later in the
    // file or one renamed by an override. It runs even after earlier faults, so that bad
    // references are reported in the same read.
    ResolveRefs();
    if (!_ok) return nullptr;
    auto result = std::make_shared<Template>();
    result->_kind = _scene ? Template::Kind::Scene : Template::Kind::Object;
    result->_path = _path;
    result->_sceneName = std::move(sceneName);
    // Parents come before their children, so one pass finds every level.
    std::vector<int> depth(_nodes.size(), 0);
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const int parent = _nodes[i].Parent;
        if (parent >= 0) depth[i] = depth[static_cast<std::size_t>(parent)] + 1;
        // Counts levels below the root: a lone root gives 0, a root with a grandchild gives 2.
        // ParseObject adds this to the depth of an instance to check the nesting limit without
        // walking the nested template.
        result->_depth = std::max(result->_depth, depth[i]);
    }
    // Includes what nested templates brought in, so a file that embeds this one reserves its full
    // cost in one step. The nodes are moved out below, after the depth loop has read them.
    result->_created = _created;
    result->_nodes = std::move(_nodes);
    result->_roots = std::move(_roots);
    return result;
}

// Claims room for new objects and components before they are made. The test subtracts from the
// limit rather than adding to the total, so a huge count cannot overflow it; with a limit of 100
// and 90 used, 10 fits and 11 does not. Once a request fails, _overLimit makes later ones fail
// silently, so the limit is reported once, and the loops over objects and components stop on it.
bool FileReader::Reserve(std::size_t count, const std::string& path, const std::string& what) {
    if (_overLimit) return false;
    if (count <= ContentLimits::kMaxCreated - std::min(_created, ContentLimits::kMaxCreated)) {
        _created += count;
        return true;
    }
    _overLimit = true;
    Issue(path, what + " would make this file create more than " +
                    std::to_string(ContentLimits::kMaxCreated) + " objects and components");
    return false;
}

// Returns an index and not a reference, because a later node may make the vector reallocate.
// Callers add a parent before its children, which the depth pass in ReadTemplate relies on.
int FileReader::AddNode(int parent) {
    const int index = static_cast<int>(_nodes.size());
    _nodes.emplace_back();
    _nodes.back().Parent = parent;
    if (parent >= 0) _nodes[static_cast<std::size_t>(parent)].Children.push_back(index);
    return index;
}

// Appends a copy of the nested template's nodes and shifts the node indexes inside them by the
// number of nodes already present. With 5 nodes here, nested nodes 0 and 1 become 5 and 6, and a
// parent, child or reference to 0 becomes 5. Component indexes count within one node and stay as
// they are. The copied references were resolved when the nested file was read, so they are not
// added to _pending. The caller must have reserved nested.Created() first.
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
    // Nested refuses scene files, so there is exactly one root to hang under the parent.
    const int root = nested.Roots().front() + offset;
    if (parent >= 0) _nodes[static_cast<std::size_t>(parent)].Children.push_back(root);
    return root;
}

// Returns the index of the new node, or -1 when none was made. The order gives the precedence: the
// nested template is copied in first, then the object's own keys are set over the copy, then its
// overrides are applied. "components" and "children" of an instance are added to those of the
// nested template, not put in their place.
int FileReader::ParseObject(const Json& object, const std::string& path, int parent, int depth) {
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
        } else if (auto nested = Nested(templateKey->get<std::string>(), keyPath, "nested template")) {
            const std::string quoted = Quote(nested->Path());
            // Depths add up: an instance at depth 3 of a template whose deepest object is at 2
            // puts that object at depth 5.
            if (depth + nested->Depth() > ContentLimits::kMaxObjectDepth)
                Issue(keyPath, "nested template " + quoted + " would make objects nest deeper than " +
                                   std::to_string(ContentLimits::kMaxObjectDepth) + " levels");
            else if (Reserve(nested->Created(), keyPath, "nested template " + quoted)) {
                index = Embed(*nested, parent);
                nestedLoaded = true;
            }
        }
    }
    // Reached by plain objects and by instances whose template failed. The second kind still gets
    // a node, so that its other keys are checked and paths that lead to it are found.
    if (index < 0) {
        if (!Reserve(1, path, "this object")) return -1;
        index = AddNode(parent);
        if (instance) {
            // Stands in for the instance that could not be made; what depends on its insides is
            // not reported again.
            _brokenNested.insert(index);
            // Its name would have come from the template that failed. FindNode uses this to keep
            // quiet when a name is not found among its siblings, as the missing object may be this
            // one.
            if (!object.contains("name")) _brokenUnnamed.insert(index);
        }
    }

    // ParseObjectKey answers true for a key it knows even if the value was bad, having reported
    // that itself, so the last branch sees just the keys nobody recognises.
    for (auto& [key, value] : object.items()) {
        const std::string keyPath = JoinPath(path, key);
        if (key == "template" || key == "overrides") {
            // read above / below
        } else if (ParseObjectKey(key, value, keyPath, index)) {
        } else if (key == "components") {
            if (!value.is_array()) {
                Issue(keyPath, "expected an array of components, got " + DescribeJson(value));
                continue;
            }
            for (std::size_t i = 0; i < value.size() && !_overLimit; ++i)
                ParseComponent(value[i], IndexPath(keyPath, i), index);
        } else if (key == "children") {
            ParseChildren(value, path, keyPath, index, depth);
        } else {
            std::vector<std::string> known = kObjectKeys;
            for (const auto& kind : _registry.TransformKinds())
                known.push_back(kind.Key);
            Issue(keyPath, "unknown key " + Quote(key) + DidYouMean(key, known));
        }
        if (_overLimit) break;
    }
    // Left until the other keys are done, so override paths can also reach children that the
    // instance adds itself. With a failed template the overrides are skipped, since their paths
    // would fail for a reason already reported.
    if (auto overrides = object.find("overrides"); overrides != object.end() && !_overLimit) {
        if (!instance)
            Issue(JoinPath(path, "overrides"),
                  "overrides apply to template instances only (objects with \"template\")");
        else if (nestedLoaded)
            ParseOverrides(*overrides, JoinPath(path, "overrides"), index);
    }
    return index;
}

void FileReader::ParseChildren(const Json& value, const std::string& path, const std::string& keyPath,
                               int node, int depth) {
    if (!value.is_array()) {
        Issue(keyPath, "expected an array of objects, got " + DescribeJson(value));
        return;
    }
    // An empty list adds no level, so it is accepted even on an object at the deepest depth
    // allowed.
    if (value.empty()) return;
    if (depth + 1 > ContentLimits::kMaxObjectDepth) {
        Issue(keyPath,
              "objects nest deeper than " + std::to_string(ContentLimits::kMaxObjectDepth) + " levels");
        return;
    }
    const auto segments = Segments(value, "children");
    for (std::size_t i = 0; i < value.size() && !_overLimit; ++i)
        ParseObject(value[i], ChildPath(path, segments[i]), node, depth + 1);
}

// Sets the keys that objects and overrides have in common. It returns false just for an unknown
// key, which the caller reports because the two callers suggest different keys. A bad value is
// reported here, returns true, and leaves what the node had before.
bool FileReader::ParseObjectKey(const std::string& key, const Json& value, const std::string& keyPath,
                                int index) {
    // Looks the node up by index at the moment of writing, after the value has been parsed, so no
    // reference into the vector is held across a Parse call.
    auto node = [this, index]() -> TemplateNode& { return _nodes[static_cast<std::size_t>(index)]; };
    if (key == "name") {
        if (value.is_string() && ValidName(value.get_ref<const std::string&>()))
            node().Name = value.get<std::string>();
        else
            Issue(keyPath, "expected a name (a non-empty string without '/'), got " + DescribeJson(value));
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
    } else if (const TransformKind* kind = _registry.FindTransformKind(key)) {
        // Kept in order, not replaced: an instance or override sets the parts it gives over the
        // nested template's, and the rest of the nested template's values stay.
        if (auto parsed = kind->Parse(value, *this, keyPath))
            node().Transforms.push_back({kind, std::move(*parsed)});
    } else {
        return false;
    }
    return true;
}

// Writes the parts that are given and leaves the others alone: an instance that gives just
// "position" keeps the rotation and scale of its nested template.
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
            Issue(keyPath, "unknown key " + Quote(key) + " in a transform" +
                               DidYouMean(key, {"position", "rotation", "scale"}));
        }
    }
}

// Serves the "type" of a component, the "component" of an override and the one of a reference.
// ResolveRefs passes a std::string, which turns into a JSON string, so the first check holds for
// it.
const TypeEntry* FileReader::FindComponentType(const Json& name, const std::string& path) {
    if (!name.is_string()) {
        Issue(path, "expected a component type name (a string), got " + DescribeJson(name));
        return nullptr;
    }
    const auto& text = name.get_ref<const std::string&>();
    std::string problem;
    const TypeEntry* entry = _registry.Find(text, &problem);
    if (!entry) {
        // The registry's wording decides here: a problem that starts with "unknown" is replaced by
        // a message with suggestions, others are shown as they are. Changing how that text begins
        // in the registry would lose the suggestions.
        if (problem.rfind("unknown", 0) != 0) {
            Issue(path, problem);
            return nullptr;
        }
        std::vector<std::string> known;
        for (const TypeEntry* e : _registry.Entries()) {
            if (!e->IsComponent()) continue;
            known.push_back(e->FullName());
            known.push_back(e->ShortName());
        }
        Issue(path, "unknown component type " + Quote(text) + DidYouMean(text, known));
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
    // Looked up ahead of the loop because the fields can be read only once the type is known. When
    // the type is bad, the other keys are still checked before the component is given up.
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
            Issue(JoinPath(path, key), "unknown key " + Quote(key) + " in a component" +
                                           DidYouMean(key, {"type", "enabled", "fields"}));
        }
    }
    if (!type) return; // its fields cannot be checked without it
    // Done after the type is known, so a component that cannot be made does not count towards the
    // limit.
    if (!Reserve(1, path, "this component")) return;
    auto& components = _nodes[static_cast<std::size_t>(node)].Components;
    const int index = static_cast<int>(components.size());
    components.push_back(TemplateComponent{type, enabled, {}, {}});
    if (auto fields = value.find("fields"); fields != value.end()) ParseFields(*fields, path, node, index);
}

// Used for a new component and again for one that an override changes, so the component may
// already hold settings. Issue paths join the field name straight to the component's path, without
// a "fields" part.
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
            std::vector<std::string> known;
            for (const auto& f : type.Fields())
                known.push_back(f.Name);
            Issue(fieldPath,
                  "unknown field " + Quote(key) + " of " + type.FullName() + DidYouMean(key, known));
            continue;
        }
        // Tells AddRef, which is called from inside Parse, which component owns the reference it
        // is given. Both are set back to -1 at once, so a reference parsed outside a component
        // field is refused.
        _fieldNode = node;
        _fieldComponent = component;
        auto parsed = field->Parse(value, *this, fieldPath);
        _fieldNode = _fieldComponent = -1;
        if (!parsed) continue;
        auto& settings =
            _nodes[static_cast<std::size_t>(node)].Components[static_cast<std::size_t>(component)].Settings;
        // A field given again takes the new value whole; a list replaces the earlier list and is
        // not merged with it. Reference slots of the old value stay in the component's Refs
        // unused, which keeps the slot numbers held by other fields valid.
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
    // Compares addresses, so a setting's Field has to point into the vector returned by
    // type.Fields(). A field not found there gets the highest rank and goes last.
    auto order = [&](const FieldInfo* f) {
        const auto& all = type.Fields();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (&all[i] == f) return i;
        return all.size();
    };
    auto& settings =
        _nodes[static_cast<std::size_t>(node)].Components[static_cast<std::size_t>(component)].Settings;
    // Sorted again after an override has added settings. With fields declared A, B, C, a nested
    // template that set C and an override that sets A leave C, A here, which becomes A, C.
    std::stable_sort(settings.begin(), settings.end(),
                     [&](const auto& a, const auto& b) { return order(a.Field) < order(b.Field); });
}

// Changes the copies made by Embed, so the shared nested template stays as it was read. Entries
// take effect in the order written: a later one wins over an earlier one for the same value, and
// if an entry renames an object, the entries after it must use the new name.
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
        std::string targetPath;
        auto pathKey = entry.find("path");
        if (pathKey == entry.end()) {
            Issue(entryPath, "an override needs a \"path\" (\"\" for the instance root)");
        } else if (!pathKey->is_string()) {
            Issue(JoinPath(entryPath, "path"),
                  "expected an object path (a string), got " + DescribeJson(*pathKey));
        } else {
            targetPath = pathKey->get<std::string>();
            // The instance root is both the start and the floor, so ".." cannot leave the
            // instance. An empty path has no segments to follow and gives the root itself.
            const Lookup found = FindNode(instanceRoot, instanceRoot, targetPath);
            target = found.Node;
            if (target < 0) Issue(JoinPath(entryPath, "path"), found.Error + " in the instance" + found.Hint);
        }
        int component = -1;
        auto componentKey = entry.find("component");
        if (componentKey != entry.end()) {
            const std::string keyPath = JoinPath(entryPath, "component");
            const TypeEntry* type = FindComponentType(*componentKey, keyPath);
            if (type && target >= 0) {
                const auto& components = _nodes[static_cast<std::size_t>(target)].Components;
                // The first component that is of the named type or derived from it is taken, so
                // with two that fit, the second cannot be picked by that name. It is found before
                // the key loop because "enabled" is applied to it there.
                for (std::size_t c = 0; c < components.size() && component < 0; ++c)
                    if (components[c].Type->IsA(*type)) component = static_cast<int>(c);
                if (component < 0)
                    Issue(keyPath, "object at path " + Quote(targetPath) + " has no " + type->FullName() +
                                       " component");
            }
        }
        for (auto& [key, item] : entry.items()) {
            const std::string keyPath = JoinPath(entryPath, key);
            if (key == "path" || key == "fields" || key == "component") continue;
            if (key == "enabled") {
                // Parsed before the check for a "component", so a bad value is reported even when
                // there is nothing to apply it to.
                auto v = FieldTraits<bool>::Parse(item, *this, keyPath);
                if (componentKey == entry.end())
                    Issue(keyPath, "\"enabled\" in an override needs a \"component\" to apply to");
                else if (v && component >= 0)
                    _nodes[static_cast<std::size_t>(target)]
                        .Components[static_cast<std::size_t>(component)]
                        .Enabled = *v;
            } else if (target >= 0 ? ParseObjectKey(key, item, keyPath, target)
                                   : key != "children" && key != "components" &&
                                         std::find(kObjectKeys.begin(), kObjectKeys.end(), key) !=
                                             kObjectKeys.end()) {
                // set on the target (or nowhere, with the path's fault reported)
            } else {
                std::vector<std::string> known = kOverrideKeys;
                for (const auto& kind : _registry.TransformKinds())
                    known.push_back(kind.Key);
                Issue(keyPath, "unknown key " + Quote(key) + " in an override" + DidYouMean(key, known));
            }
        }
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            if (componentKey == entry.end())
                Issue(JoinPath(entryPath, "fields"), "override fields need a \"component\" to apply to");
            else if (component >= 0) {
                // Goes into the pending reference and changes just the wording of a failed lookup.
                // Paths in override fields start at this file's root like other plain paths, not
                // at the instance, and the message says so.
                _inOverride = true;
                ParseFields(*fields, entryPath, target, component);
                _inOverride = false;
            }
        }
    }
}

// A node of -1 stands for the scene itself, whose children are the roots. Returns -1 both when the
// name is missing and when it is shared, and ambiguous tells the two apart.
int FileReader::FindChild(int node, const std::string& name, bool& ambiguous) const {
    ambiguous = false;
    const std::vector<int>& candidates = node < 0 ? _roots : _nodes[static_cast<std::size_t>(node)].Children;
    // The index can be used just while names no longer change, which ResolveRefs announces. During
    // the walk an override may rename a node at any time, so the children are scanned directly.
    if (_indexChildren) {
        auto [it, added] = _childIndex.try_emplace(node);
        auto& index = it->second;
        if (added)
            for (int candidate : candidates) {
                auto [slot, fresh] =
                    index.emplace(_nodes[static_cast<std::size_t>(candidate)].Name, candidate);
                // -2 marks a name that several siblings share, as node indexes are 0 or more and
                // -1 means not found. Children Arm (4), Arm (7) and Leg (9) give Arm -2 and Leg 9.
                if (!fresh) slot->second = -2;
            }
        auto found = index.find(name);
        if (found == index.end()) return -1;
        ambiguous = found->second == -2;
        return ambiguous ? -1 : found->second;
    }
    int found = -1;
    for (int candidate : candidates) {
        if (_nodes[static_cast<std::size_t>(candidate)].Name != name) continue;
        if (found >= 0) {
            ambiguous = true;
            return -1;
        }
        found = candidate;
    }
    return found;
}

// Follows a path one segment at a time from one node. Empty segments and "." are skipped, so
// "Arm//Hand/" is the same as "Arm/Hand". Gives either a node or an error text, which the caller
// completes with where the lookup began.
FileReader::Lookup FileReader::FindNode(int from, int floor, const std::string& path) const {
    Lookup result;
    int current = from;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::size_t segmentStart = start;
        const std::string segment =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Moving one past the end stops the loop after the last segment. For "A/B", of size 3,
        // start goes 0, 2, 4.
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // Checked before climbing, so the walk stays under the floor. In a scene the floor is
            // -1, so a root object may go up once and "../X" finds another root; the next ".." is
            // refused. This also keeps -1 from being used as an index below.
            if (current == floor) {
                result.Error = "object path " + Quote(path) + " climbs above " +
                               (floor < 0 ? std::string("the scene's roots") : NodePath(floor));
                return result;
            }
            current = _nodes[static_cast<std::size_t>(current)].Parent;
            continue;
        }
        bool ambiguous = false;
        const int found = FindChild(current, segment, ambiguous);
        if (ambiguous) {
            result.Error = "object path " + Quote(path) + " is ambiguous: more than one object is named " +
                           Quote(segment);
            return result;
        }
        if (found < 0) {
            const std::vector<int>& candidates =
                current < 0 ? _roots : _nodes[static_cast<std::size_t>(current)].Children;
            // The object may be missing just because a template failed, either the one this node
            // came from or that of an unnamed sibling. ResolveRefs then fails the file without
            // another message.
            result.Suppressed = _brokenNested.count(current) != 0;
            std::vector<std::string> names;
            for (int candidate : candidates) {
                names.push_back(_nodes[static_cast<std::size_t>(candidate)].Name);
                if (_brokenUnnamed.count(candidate)) result.Suppressed = true;
            }
            result.Error = "no object at path " + Quote(path);
            // Replaces the failing segment alone and keeps the rest of the path: "Body/Hnd/Ring"
            // with a child named Hand suggests "Body/Hand/Ring".
            if (auto best = Closest(segment, names); !best.empty())
                result.Hint = "; did you mean " +
                              Quote(path.substr(0, segmentStart) + best +
                                    (slash == std::string::npos ? std::string() : path.substr(slash))) +
                              "?";
            return result;
        }
        current = found;
    }
    // Reached when the path ends on the scene itself, as "" does, or ".." from a root object.
    // There is no object there to refer to.
    if (current < 0)
        result.Error = "a path in a scene file starts with the name of a root object";
    else
        result.Node = current;
    return result;
}

std::string FileReader::NodePath(int node) const {
    // In an object template only the root has no parent; a scene's paths start with a root.
    auto isRoot = [this](int n) { return !_scene && _nodes[static_cast<std::size_t>(n)].Parent < 0; };
    if (isRoot(node)) return "the root object";
    std::string out;
    // Builds the path from the node upwards, putting each parent's name in front. For Hand in Body
    // in Root this gives "Body/Hand" in an object template, where paths start inside the root, and
    // "Root/Body/Hand" in a scene.
    for (int n = node; n >= 0; n = _nodes[static_cast<std::size_t>(n)].Parent) {
        if (isRoot(n)) break;
        const std::string& name = _nodes[static_cast<std::size_t>(n)].Name;
        out = out.empty() ? name : name + "/" + out;
    }
    return Quote(out);
}

void FileReader::ResolveRefs() {
    // The node that plain paths start from, and the floor for both kinds of path. A relative path
    // can climb as far as this file's root object, even from inside a nested instance, but not
    // past it.
    const int top = _scene || _roots.empty() ? -1 : _roots.front();
    _indexChildren = true; // names are final now
    for (const Pending& p : _pending) {
        WrittenRef& ref = _nodes[static_cast<std::size_t>(p.Node)]
                              .Components[static_cast<std::size_t>(p.Component)]
                              .Refs[static_cast<std::size_t>(p.Slot)];
        const bool relative = IsRelative(ref.Path);
        const Lookup found = FindNode(relative ? p.Node : top, top, ref.Path);
        if (found.Node < 0) {
            if (found.Suppressed) {
                _ok = false;
                continue;
            }
            std::string from;
            if (relative)
                from = " (looked up from " + NodePath(p.Node) + ", which holds the reference)";
            else if (_scene)
                from = " (looked up from the scene's roots)";
            else if (p.InOverride)
                from = " (looked up from this file's root object, as every path in an override's fields)";
            else
                from = " (looked up from the root object)";
            Issue(ref.JsonPath, found.Error + from + found.Hint);
            continue;
        }
        const int target = found.Node;
        ref.Node = target;
        // References to objects are finished here. This has to come before Accepts is called,
        // because FieldTraits passes a null function for them.
        if (!ref.WantsComponent) continue;
        if (_brokenNested.count(target)) {
            _ok = false; // its components came from the template that failed
            continue;
        }
        const auto& components = _nodes[static_cast<std::size_t>(target)].Components;
        int match = -1;
        if (!ref.ComponentType.empty()) {
            const TypeEntry* named = FindComponentType(ref.ComponentType, ref.JsonPath);
            if (!named) continue;
            // Checks the named type against the field before looking at the object, so a type that
            // can never fit is reported as that and not as a missing component.
            if (!ref.Accepts(named->Thrower())) {
                Issue(ref.JsonPath,
                      "a " + named->FullName() + " component does not fit a " + ref.FieldKind + " field");
                continue;
            }
            for (std::size_t c = 0; c < components.size() && match < 0; ++c)
                if (components[c].Type->IsA(*named)) match = static_cast<int>(c);
            if (match < 0)
                Issue(ref.JsonPath,
                      "object at path " + Quote(ref.Path) + " has no " + named->FullName() + " component");
        } else {
            // Without a named type the first component that can be caught as the field's type is
            // taken, in the order the node lists them. Components from a nested template come
            // before those the instance adds.
            for (std::size_t c = 0; c < components.size() && match < 0; ++c)
                if (ref.Accepts(components[c].Type->Thrower())) match = static_cast<int>(c);
            if (match < 0)
                Issue(ref.JsonPath, "object at path " + Quote(ref.Path) + " has no component that fits a " +
                                        ref.FieldKind + " field");
        }
        ref.Component = match;
    }
    // The index reflects the names as they are now and must not outlive this pass.
    _indexChildren = false;
    _childIndex.clear();
}

// ---- configs ----

namespace {
// Configs have no scene to point into. AddRef refuses references in their fields because no
// component is being read, so this exists to satisfy Apply's signature and resolves to nothing.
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
                // Notes the mismatch but goes on, so the remaining faults of the file are reported
                // in the same read. Nothing is created in that case.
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
                    std::vector<std::string> known;
                    for (const auto& f : type.Fields())
                        known.push_back(f.Name);
                    Issue(name, "unknown field " + Quote(name) + " of " + type.FullName() +
                                    DidYouMean(name, known));
                    continue;
                }
                // A field that fails to parse is left out and keeps the value that CreateObject
                // gave it, while the other fields still apply.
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
    // Set only while ParseFields is parsing a component's field, so this catches references
    // written in a config or elsewhere outside a component.
    if (_fieldNode < 0) {
        Issue(written.JsonPath, "references to scene objects belong in templates and scenes");
        return -1;
    }
    auto& component =
        _nodes[static_cast<std::size_t>(_fieldNode)].Components[static_cast<std::size_t>(_fieldComponent)];
    // The slot is the reference's position in its component's Refs and is what the parsed field
    // value keeps. _pending stores indexes too, since the nodes and components may still move as
    // their vectors grow.
    const int slot = static_cast<int>(component.Refs.size());
    component.Refs.push_back(std::move(written));
    _pending.push_back({_fieldNode, _fieldComponent, slot, _inOverride});
    return slot;
}

const EnumInfo* FileReader::FindEnum(std::type_index type) const {
    return _registry.FindEnum(type);
}

// The cleaned-up path is used for the check alone; the AssetRef that FieldTraits builds keeps the
// text as written.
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
    return Nested(path, jsonPath, "template");
}

// Used for the "template" key of instances and, through LoadTemplate, for TemplateRef fields, so a
// cycle made of either kind is caught. Returns null after reporting the reason.
std::shared_ptr<const Template> FileReader::Nested(const std::string& path, const std::string& jsonPath,
                                                   const char* what) {
    auto canonical = ResourceStore::Normalize(path);
    if (!canonical) {
        Issue(jsonPath, "template path " + Quote(path) + " does not stay inside the asset folder");
        return nullptr;
    }
    const auto& loading = _store._loading;
    // Has to come before the file is read, or templates that name each other would be read without
    // end. The message starts at the repeated file: with X, A and B being read, naming A again
    // gives "A -> B -> A" and leaves X out.
    if (auto it = std::find(loading.begin(), loading.end(), *canonical); it != loading.end()) {
        std::string chain;
        for (; it != loading.end(); ++it)
            chain += *it + " -> ";
        Issue(jsonPath, "template cycle: " + chain + *canonical);
        return nullptr;
    }
    if (loading.size() >= static_cast<std::size_t>(ContentLimits::kMaxTemplateNesting)) {
        Issue(jsonPath, "templates nest more than " + std::to_string(ContentLimits::kMaxTemplateNesting) +
                            " files deep here (" + loading.front() + " -> ... -> " + *canonical + ")");
        return nullptr;
    }
    const auto& slot = _store.ReadTemplateFile(*canonical);
    if (slot.Missing) {
        Issue(jsonPath, "no template file " + Quote(*canonical));
        return nullptr;
    }
    // The nested file's issues are passed on as well, so the report shows the original fault and
    // also the place in this file that depends on it.
    if (!slot.Value) {
        // Its own faults name it; here one line says what that broke.
        AddUnique(_issues, slot.Issues);
        Issue(jsonPath, std::string(what) + " " + Quote(*canonical) + " failed");
        return nullptr;
    }
    if (slot.Value->IsScene()) {
        Issue(jsonPath, Quote(*canonical) + " is a scene file, not a template");
        return nullptr;
    }
    return slot.Value;
}

} // namespace Engine::Detail
