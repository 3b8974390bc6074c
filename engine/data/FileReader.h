#pragma once

// Internal to engine/data: reads one content file into a template or a config object.

#include "engine/data/Resources.h"
#include "engine/data/Template.h"

#include <memory>
#include <string>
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
    std::optional<Json> Parse(const std::string& text);
    int ParseObject(const Json& object, const std::string& path, int parent);
    void ParseTransform(const Json& value, const std::string& path, int node);
    void ParseComponent(const Json& value, const std::string& path, int node);
    void ParseFields(const Json& fields, const std::string& path, int node, int component);
    void ParseOverrides(const Json& value, const std::string& path, int instanceRoot);
    const TypeEntry* FindComponentType(const Json& name, const std::string& path);
    int AddNode(int parent);
    int Embed(const Template& nested, int parent);
    // The node at an object path below `from` (-1: a scene, whose paths start with a root).
    int FindNode(int from, const std::string& path, std::string& error) const;
    void ResolveRefs();

    struct Pending {
        int Node;
        int Component;
        int Slot;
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
};

} // namespace Engine::Detail
