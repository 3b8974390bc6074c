#pragma once

// Internal to engine/data: reads one content file into a template or a config object.

#include "engine/data/Resources.h"
#include "engine/data/Template.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine::Detail {

class FileReader final : public ParseContext {
public:
    FileReader(ResourceStore& store, std::string path);

    // A template or scene file; null when anything is wrong (see Issues()).
    std::shared_ptr<Template> ReadTemplate(const std::string& text);
    // A config file of `type`: a default object with the file's values set; null on faults.
    std::shared_ptr<void> ReadConfig(const TypeEntry& type, const std::string& text);

    const ContentIssues& Issues() const { return _issues; }
    const std::string& DisplayName() const { return _display; }

    void Issue(const std::string& path, std::string message) override;
    int AddRef(WrittenRef written) override;
    const EnumInfo* FindEnum(std::type_index type) const override;
    bool CheckAsset(const std::string& path, std::type_index type, const std::string& jsonPath) override;
    std::shared_ptr<const Template> LoadTemplate(const std::string& path,
                                                 const std::string& jsonPath) override;

private:
    // Where a reference or override path leads.
    struct Lookup {
        int Node = -1;
        std::string Error;       // why nothing was found
        std::string Hint;        // "; did you mean ..." after it, if anything is close
        bool Suppressed = false; // nothing found because a nested template failed: not a fault of its own
    };

    std::optional<Json> Parse(const std::string& text);
    // `path` names the object in messages ("Hips/Spine"; "" for the file's root); `depth` is
    // its level in the hierarchy being built.
    int ParseObject(const Json& object, const std::string& path, int parent, int depth);
    // The keys an object and an override share (name, active, tag, layer, transform and the
    // registered transform kinds); false for any other key.
    bool ParseObjectKey(const std::string& key, const Json& value, const std::string& keyPath, int node);
    void ParseChildren(const Json& value, const std::string& path, const std::string& keyPath, int node,
                       int depth);
    void ParseTransform(const Json& value, const std::string& path, int node);
    void ParseComponent(const Json& value, const std::string& path, int node);
    void ParseFields(const Json& fields, const std::string& path, int node, int component);
    void ParseOverrides(const Json& value, const std::string& path, int instanceRoot);
    const TypeEntry* FindComponentType(const Json& name, const std::string& path);
    // Counts `count` more objects or components against ContentLimits::kMaxCreated; false
    // (with one fault for the file) when that is too many.
    bool Reserve(std::size_t count, const std::string& path, const std::string& what);
    int AddNode(int parent);
    int Embed(const Template& nested, int parent);
    std::shared_ptr<const Template> Nested(const std::string& path, const std::string& jsonPath,
                                           const char* what);
    // The node at an object path below `from` (-1: a scene's top level, whose paths start with
    // a root); ".." climbs to the parent, never above `floor`.
    Lookup FindNode(int from, int floor, const std::string& path) const;
    int FindChild(int node, const std::string& name, bool& ambiguous) const;
    // How messages name a node: its path from the file's top ("Hips/Spine").
    std::string NodePath(int node) const;
    void ResolveRefs();

    struct Pending {
        int Node;
        int Component;
        int Slot;
        bool InOverride;
    };

    ResourceStore& _store;
    const TypeRegistry& _registry;
    std::string _path;
    std::string _display;
    ContentIssues _issues;
    bool _ok = true;
    bool _scene = false;
    std::vector<TemplateNode> _nodes;
    std::vector<int> _roots;
    std::vector<Pending> _pending;
    int _fieldNode = -1; // the component whose fields are being read, where references go
    int _fieldComponent = -1;
    bool _inOverride = false;
    std::size_t _created = 0;
    bool _overLimit = false;                // too much to create: the rest of the file is not read
    std::unordered_set<int> _brokenNested;  // instances whose template failed
    std::unordered_set<int> _brokenUnnamed; // ... of them, those whose name came from that template
    // Children by name, built for resolving references (-2: more than one has the name).
    mutable std::unordered_map<int, std::unordered_map<std::string, int>> _childIndex;
    bool _indexChildren = false;
};

} // namespace Engine::Detail
