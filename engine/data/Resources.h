#pragma once

#include "engine/core/ContentErrors.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

class Template;
class TypeEntry;
class TypeRegistry;

namespace Detail {
class FileReader;
}

// Content files by resource path: a '/'-separated path relative to a root folder, such as
// "gui/LobbyScreen.json". Paths that are empty, absolute or climb out of the root ("..")
// are refused and treated as missing, and so is a file reached through a symbolic link that
// leads out of the root. Loaded things are cached per path (and per type), so
// asking twice gives the same object; a missing file is a normal answer (nullptr), warned
// about once. Main thread only.
//
// Templates, scenes and config assets are read here; other kinds of files (sprites, audio
// clips) come through loaders that their subsystems register per file extension (".png") or
// per kind (any other key: used for every extension that has no loader of its own).
class ResourceStore {
public:
    // `registry` is the type registry templates are read with (the global one by default).
    explicit ResourceStore(std::filesystem::path root, const TypeRegistry* registry = nullptr);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // Changes the root folder; everything cached is dropped.
    void SetRoot(std::filesystem::path root);
    const TypeRegistry& Registry() const { return *_registry; }
    // Whether faults found while reading files are also written to the engine log (on by
    // default; asset checking turns it off and prints its own report).
    void SetLogIssues(bool log) { _logIssues = log; }

    // The canonical form of a resource path ("gui/./a.json" -> "gui/a.json"); nullopt when it
    // is empty, absolute, or climbs with "..".
    static std::optional<std::string> Normalize(std::string_view path);
    // The file behind a resource path, when the path is acceptable and the file exists
    // inside the root (after following links).
    std::optional<std::filesystem::path> Locate(std::string_view path) const;
    // Every file below the folder `folder` (a resource path; "" for the root), as sorted
    // resource paths. A folder that cannot be listed, a link that leads out of the root and
    // a link loop are faults in `issues`; the listing goes on past them. The game and the
    // asset check list content through this, so both see the same files.
    std::vector<std::string> ListFiles(std::string_view folder, ContentIssues& issues) const;
    bool Exists(std::string_view path) const { return Locate(path).has_value(); }
    // The whole file as bytes; nullopt when it is missing or unreadable.
    std::optional<std::string> ReadText(std::string_view path) const;
    // How issues name a file: the root joined with the resource path.
    std::string DisplayName(std::string_view path) const;

    // A template or scene file, read and validated (nested templates included). nullptr when
    // the file is missing or has faults; `issues` (if given) receives why.
    std::shared_ptr<const Template> LoadTemplate(std::string_view path, ContentIssues* issues = nullptr);

    template <class T>
    void RegisterLoader(std::string key,
                        std::function<std::shared_ptr<T>(const std::filesystem::path&)> loader) {
        if (!loader) throw std::invalid_argument("loader");
        AddLoader(
            typeid(T), std::move(key),
            [loader = std::move(loader)](const std::filesystem::path& file) -> std::shared_ptr<const void> {
                return loader(file);
            });
    }
    // The asset at `path` made by T's loader; nullptr when missing or when the loader fails.
    // A path without an extension is tried with each extension T has a loader for. A
    // registered config type loads as its config asset (LoadConfig). Asking for any other
    // type that has no loader at all is a programming error (std::logic_error).
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadErased(typeid(T), path));
    }
    bool HasLoader(std::type_index type) const { return _loaders.count(type) != 0; }
    void CopyLoadersFrom(const ResourceStore& other) { _loaders = other._loaders; }
    // Why a field naming `path` (canonical) as an asset of `type` cannot be used: the file is
    // missing, or it is there but its loader (or, for a config type, its reader) refuses it.
    // nullopt when it is fine. Reading content thus loads what it refers to, once.
    std::optional<std::string> AssetProblem(std::type_index type, const std::string& path);

    // A config asset of a registered config type: its values over the type's defaults. A
    // missing file is a fault ("file not found", `Missing`); a bad entry is a fault of that
    // entry only, the others keep their values. `Value` is null only when the file is missing
    // or unreadable as a whole (broken JSON, another config type).
    struct ConfigResult {
        std::shared_ptr<const void> Value;
        ContentIssues Issues;
        bool Missing = false;
    };
    ConfigResult LoadConfig(const TypeEntry& type, std::string_view path);

    // Checks one JSON file, telling templates, scenes and configs apart by their shape.
    ContentIssues Check(std::string_view path);

    void ClearCache();

private:
    friend class Detail::FileReader;
    struct TemplateSlot {
        std::shared_ptr<const Template> Value;
        ContentIssues Issues;
        bool Missing = false;
    };
    struct LoaderEntry {
        std::string Key;
        std::function<std::shared_ptr<const void>(const std::filesystem::path&)> Fn;
    };

    void AddLoader(std::type_index type, std::string key,
                   std::function<std::shared_ptr<const void>(const std::filesystem::path&)> fn);
    std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path);
    // The file (and loader) an asset of `type` at a canonical path comes from.
    std::optional<std::pair<std::filesystem::path, const LoaderEntry*>>
    FindAssetFile(std::type_index type, const std::string& path) const;
    // The config type registered for `type`, if it is one.
    const TypeEntry* ConfigTypeOf(std::type_index type) const;
    // `file` (below the root) does not lead out of it through links.
    bool InsideRoot(const std::filesystem::path& file) const;
    const TemplateSlot& ReadTemplateFile(const std::string& path);
    void WarnOnce(const std::string& message);
    void LogIssues(const ContentIssues& issues);

    std::filesystem::path _root;
    const TypeRegistry* _registry;
    bool _logIssues = true;
    std::map<std::type_index, std::vector<LoaderEntry>> _loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> _assets;
    std::map<std::pair<std::type_index, std::string>, std::string> _assetProblems; // why a load failed
    std::map<std::string, TemplateSlot> _templates;
    std::map<std::pair<std::type_index, std::string>, ConfigResult> _configs;
    std::vector<std::string> _loading; // templates being read, outermost first
    std::set<std::string> _warned;
};

// The game's resource store, rooted at the installed assets folder unless told otherwise.
class Resources {
public:
    static ResourceStore& Store();
    // The folder used when none was set: $QB_ASSETS_DIR; else an "assets" folder next to
    // the executable; else the source tree's assets folder.
    static std::filesystem::path DefaultRoot();
    static void SetRoot(std::filesystem::path root) { Store().SetRoot(std::move(root)); }
    static const std::filesystem::path& Root() { return Store().Root(); }
    static bool Exists(std::string_view path) { return Store().Exists(path); }
    static std::optional<std::string> ReadText(std::string_view path) { return Store().ReadText(path); }
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path,
                                                        ContentIssues* issues = nullptr) {
        return Store().LoadTemplate(path, issues);
    }
    template <class T>
    static void RegisterLoader(std::string key,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&)> loader) {
        Store().RegisterLoader<T>(std::move(key), std::move(loader));
    }
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return Store().Load<T>(path);
    }
    static void ClearCache() { Store().ClearCache(); }
};

} // namespace Engine
