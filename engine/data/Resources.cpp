/*
 * Finds, lists, reads and caches files below one root folder, refusing resource paths that leave
 * it through ".." or through a link. Locate and FindAssetFile apply the link test before anything
 * is opened, and ListFiles applies it to the links it meets. Templates, configs and other assets
 * have separate caches, which keep failures too until ClearCache or SetRoot. LoadErased hands a
 * type without a loader to LoadConfig if the registry knows it as something other than a
 * component. AssetProblem runs the same loads and puts the outcome into words, using reasons that
 * LoadErased leaves in _assetProblems.
 */
#include "engine/data/Resources.h"

#include "engine/core/Debug.h"
#include "engine/data/ContentLimits.h"
#include "engine/data/FileReader.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;

ResourceStore::ResourceStore(fs::path root, const TypeRegistry* registry)
    : _root(std::move(root)), _registry(registry ? registry : &TypeRegistry::Global()) {}

ResourceStore::~ResourceStore() = default;

void ResourceStore::SetRoot(fs::path root) {
    _root = std::move(root);
    // The caches are keyed by paths relative to the root, so their entries lose their meaning when
    // it changes.
    ClearCache();
}

void ResourceStore::ClearCache() {
    _assets.clear();
    // These reasons explain the nulls held in _assets, so the two are cleared together; otherwise
    // an old reason could be given for a later failure.
    _assetProblems.clear();
    _templates.clear();
    _configs.clear();
    _warned.clear();
}

// Produces the spelling used as cache key: "ui/./play.json" and "ui//play.json" both give
// "ui/play.json", and "ui/" gives "ui". A ".." is refused even where it would stay inside, as in
// "a/../b".
std::optional<std::string> ResourceStore::Normalize(std::string_view path) {
    if (path.empty()) return std::nullopt;
    const fs::path p{std::string(path)};
    // An absolute path joined to the root would replace it, so it is refused before any join.
    if (p.has_root_path()) return std::nullopt;
    std::string out;
    for (const auto& segment : p) {
        const std::string s = segment.string();
        if (s.empty() || s == ".") continue;
        if (s == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += s;
    }
    // A path made only of "." ends up empty and is refused, which is why ListFiles handles "."
    // before calling this.
    if (out.empty()) return std::nullopt;
    return out;
}

bool ResourceStore::InsideRoot(const fs::path& file) const {
    // Only links can lead out: a path without any stays below the root by construction.
    std::error_code ec;
    // Both sides are resolved, so a root that is itself a link still compares correctly with the
    // files below it. If either cannot be resolved, the answer is no.
    const fs::path root = fs::weakly_canonical(_root, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const auto rel = target.lexically_relative(root);
    // With root "/a/assets", "/a/assets/ui/x" becomes "ui/x" and is inside, while "/a/other/x"
    // becomes "../other/x" and is not. Comparing the whole first element keeps a name such as
    // "..x" from counting as a step up.
    return !rel.empty() && *rel.begin() != "..";
}

std::optional<fs::path> ResourceStore::Locate(std::string_view path) const {
    auto canonical = Normalize(path);
    if (!canonical) return std::nullopt;
    fs::path file = _root / *canonical;
    std::error_code ec;
    // is_regular_file follows links, so a link to a file elsewhere passes it and needs the second
    // test.
    if (!fs::is_regular_file(file, ec) || !InsideRoot(file)) return std::nullopt;
    return file;
}

// Returns the files of the folder and its subfolders, sorted and relative to the root; an empty
// folder or "." means the root itself. Faults are added to issues, and whatever could be listed is
// still returned.
std::vector<std::string> ResourceStore::ListFiles(std::string_view folder, ContentIssues& issues) const {
    std::vector<std::string> files;
    std::string start;
    if (!folder.empty() && folder != ".") {
        auto canonical = Normalize(folder);
        if (!canonical) {
            AddUnique(issues, ContentIssue{std::string(folder), "", "not a folder inside the asset folder"});
            return files;
        }
        start = *canonical;
    }
    std::error_code ec;
    const fs::path rootReal = fs::weakly_canonical(_root, ec);
    std::set<fs::path> visited; // real folders listed, so a link loop is seen once
    // Depth first with an explicit stack: a folder that cannot be listed is one fault, and
    // the folders beside it are still listed.
    std::vector<std::string> pending{start};
    while (!pending.empty()) {
        const std::string dir = std::move(pending.back());
        pending.pop_back();
        const fs::path dirPath = dir.empty() ? _root : _root / dir;
        const std::string shown = dir.empty() ? _root.generic_string() : DisplayName(dir);
        const fs::path real = fs::weakly_canonical(dirPath, ec);
        if (ec) {
            AddUnique(issues, ContentIssue{shown, "", "cannot list the folder: " + ec.message()});
            continue;
        }
        // Folders are known by their resolved path, so one reached under two names is listed under
        // the first name taken from the stack. With a folder "a" and a link "b" to it, the files
        // appear as "a/..." and "b" is reported.
        if (!visited.insert(real).second) {
            AddUnique(issues, ContentIssue{shown, "", "a link loop: this folder is listed already"});
            continue;
        }
        fs::directory_iterator it(dirPath, ec);
        if (ec) {
            AddUnique(issues, ContentIssue{shown, "", "cannot list the folder: " + ec.message()});
            continue;
        }
        std::vector<std::string> subfolders;
        // A failed increment sets ec and turns the iterator into the end iterator, so the loop
        // stops and the check after it reports the fault. Files found before that are kept.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::string child = dir.empty() ? name : dir + "/" + name;
            // Entry queries get their own error code, so one odd entry cannot be mistaken for a
            // failure to list the folder.
            std::error_code entryEc;
            const bool isLink = it->is_symlink(entryEc);
            const auto status = it->status(entryEc); // follows links
            // The status is that of the link's target, so a link that does not exist by this test
            // is a dangling one.
            if (isLink && !fs::exists(status)) {
                AddUnique(issues, ContentIssue{DisplayName(child), "", "a link to nothing"});
                continue;
            }
            if (isLink && !InsideRoot(dirPath / name)) {
                AddUnique(issues, ContentIssue{DisplayName(child), "",
                                               "a link that leads out of " + rootReal.generic_string()});
                continue;
            }
            // Entries that are neither folder nor regular file, such as sockets, are passed over
            // without an issue.
            if (fs::is_directory(status))
                subfolders.push_back(child);
            else if (fs::is_regular_file(status))
                files.push_back(child);
        }
        if (ec) AddUnique(issues, ContentIssue{shown, "", "cannot list the folder: " + ec.message()});
        // Reverse order makes the stack give the names back ascending: a, b and c are pushed as c,
        // b, a, and a is taken first. This makes the choice between two names of one folder
        // repeatable.
        std::sort(subfolders.rbegin(), subfolders.rend());
        for (auto& sub : subfolders)
            pending.push_back(std::move(sub));
    }
    // The walk takes a folder's files before its subfolders and in directory order, so a final
    // sort is needed for a stable result.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> ResourceStore::ReadText(std::string_view path) const {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file puts text, not in, into a fail state, so the caller gets an empty string and
    // not nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::string ResourceStore::DisplayName(std::string_view path) const {
    return (_root / std::string(path)).lexically_normal().generic_string();
}

void ResourceStore::WarnOnce(const std::string& message) {
    // With logging off the message is not recorded, so it can still be shown once after logging is
    // turned on.
    if (_logIssues && _warned.insert(message).second) Debug::LogWarning(message);
}

void ResourceStore::LogIssues(const ContentIssues& issues) {
    if (!_logIssues) return;
    for (const auto& issue : issues)
        Debug::LogError(issue.ToString());
}

// ---- templates ----

const ResourceStore::TemplateSlot& ResourceStore::ReadTemplateFile(const std::string& path) {
    if (auto it = _templates.find(path); it != _templates.end()) return it->second;
    TemplateSlot slot;
    std::error_code sizeError;
    const auto file = Locate(path);
    // The size is 0 when there is no file, and a failed size query skips the limit; ReadText then
    // settles the outcome.
    const auto bytes = file ? fs::file_size(*file, sizeError) : 0;
    if (file && !sizeError && bytes > ContentLimits::kMaxFileBytes) {
        // Refused before reading: a huge file is not read into memory first.
        slot.Issues.push_back(ContentIssue{DisplayName(path), "",
                                           "the file has " + std::to_string(bytes) +
                                               " bytes; a content file may have at most " +
                                               std::to_string(ContentLimits::kMaxFileBytes)});
        LogIssues(slot.Issues);
    } else if (auto text = ReadText(path)) {
        Detail::FileReader reader(*this, path);
        // The path is on _loading while the reader runs. A std::exception is caught here, so the
        // pop below still happens and the stack stays balanced.
        _loading.push_back(path);
        try {
            slot.Value = reader.ReadTemplate(*text);
            slot.Issues = reader.Issues();
        } catch (const std::exception& e) {
            // A registered reader threw: report it against the file and go on.
            slot.Value = nullptr;
            slot.Issues = reader.Issues();
            AddUnique(slot.Issues,
                      ContentIssue{reader.DisplayName(), "", std::string("could not be read: ") + e.what()});
        }
        _loading.pop_back();
        // The slot keeps the issues of other files for callers, but the log gets just those that
        // name this file.
        ContentIssues own;
        for (const auto& issue : slot.Issues)
            if (issue.File == reader.DisplayName()) own.push_back(issue);
        LogIssues(own);
    } else {
        slot.Missing = true;
    }
    return _templates.emplace(path, std::move(slot)).first->second;
}

std::shared_ptr<const Template> ResourceStore::LoadTemplate(std::string_view path, ContentIssues* issues) {
    auto canonical = Normalize(path);
    if (!canonical) {
        WarnOnce("Resources: refused \"" + std::string(path) + "\": resource paths stay inside " +
                 _root.string());
        if (issues)
            AddUnique(*issues, ContentIssue{std::string(path), "", "not a path inside the asset folder"});
        return nullptr;
    }
    const TemplateSlot& slot = ReadTemplateFile(*canonical);
    // ReadTemplateFile records a missing file without reporting it, so the warning and the issue
    // are made here.
    if (slot.Missing) {
        WarnOnce("Resources: no file \"" + *canonical + "\" in " + _root.string());
        if (issues) AddUnique(*issues, ContentIssue{DisplayName(*canonical), "", "file not found"});
        return nullptr;
    }
    // Issues are copied from the cached slot, so a second caller learns of them too, without the
    // file being read again.
    if (issues) AddUnique(*issues, slot.Issues);
    return slot.Value;
}

// ---- configs ----

ResourceStore::ConfigResult ResourceStore::LoadConfig(const TypeEntry& type, std::string_view path) {
    auto canonical = Normalize(path);
    if (!canonical) {
        WarnOnce("Resources: refused \"" + std::string(path) + "\": resource paths stay inside " +
                 _root.string());
        // A refused path has no canonical form to serve as a key, so this result is built anew on
        // each call and not cached.
        return ConfigResult{nullptr, {{std::string(path), "", "not a path inside the asset folder"}}, true};
    }
    // The type belongs to the key, since the same file read as two config types gives two separate
    // results.
    const auto key = std::make_pair(type.CppType(), *canonical);
    if (auto it = _configs.find(key); it != _configs.end()) return it->second;
    ConfigResult result;
    if (auto text = ReadText(*canonical)) {
        Detail::FileReader reader(*this, *canonical);
        try {
            result.Value = reader.ReadConfig(type, *text);
            result.Issues = reader.Issues();
        } catch (const std::exception& e) {
            result.Value = nullptr;
            result.Issues = reader.Issues();
            AddUnique(result.Issues,
                      ContentIssue{reader.DisplayName(), "", std::string("could not be read: ") + e.what()});
        }
    } else {
        // A misspelt path must not pass for an optional config left out.
        result.Missing = true;
        result.Issues.push_back(ContentIssue{DisplayName(*canonical), "", "file not found"});
    }
    // Runs when the file is first tried; later calls return from the cache above and do not log
    // again.
    LogIssues(result.Issues);
    return _configs.emplace(key, std::move(result)).first->second;
}

// ---- other assets ----

void ResourceStore::AddLoader(std::type_index type, std::string key,
                              std::function<std::shared_ptr<const void>(const fs::path&)> fn) {
    // The first character tells the kinds of key apart: ".png" stands for an extension, a key
    // without a dot for any file. An empty key would have no first character to test.
    if (key.empty() || key == ".") throw std::invalid_argument("key");
    auto& list = _loaders[type];
    for (auto& entry : list) {
        if (entry.Key == key) {
            // The new function takes over the old position, so the order in which extensions are
            // tried does not change.
            entry.Fn = std::move(fn);
            return;
        }
    }
    list.push_back({std::move(key), std::move(fn)});
}

std::optional<std::pair<fs::path, const ResourceStore::LoaderEntry*>>
ResourceStore::FindAssetFile(std::type_index type, const std::string& path) const {
    static const std::vector<LoaderEntry> none;
    auto found = _loaders.find(type);
    const auto& loaders = found == _loaders.end() ? none : found->second;
    // Looks for the exact extension first and falls back to the first key without a dot. Null
    // means that no loader fits, which LoadErased reports separately from a missing file.
    auto pick = [&](const fs::path& file) -> const LoaderEntry* {
        const std::string extension = file.extension().string();
        for (const auto& l : loaders)
            if (l.Key == extension) return &l;
        for (const auto& l : loaders)
            if (l.Key.front() != '.') return &l;
        return nullptr;
    };
    std::error_code ec;
    const fs::path direct = _root / path;
    if (fs::is_regular_file(direct, ec)) {
        // A file of that exact name outside the root ends the search; no extensions are tried
        // after it.
        if (!InsideRoot(direct)) return std::nullopt;
        return std::make_pair(direct, pick(direct));
    }
    // For "ui/play" the extension keys are tried in registration order, so ".png" registered
    // before ".jpg" makes "ui/play.png" win when both exist.
    if (fs::path(path).extension().empty()) {
        for (const auto& l : loaders) {
            if (l.Key.front() != '.') continue;
            const fs::path candidate = _root / (path + l.Key);
            if (fs::is_regular_file(candidate, ec) && InsideRoot(candidate))
                return std::make_pair(candidate, &l);
        }
    }
    return std::nullopt;
}

const TypeEntry* ResourceStore::ConfigTypeOf(std::type_index type) const {
    const TypeEntry* entry = _registry->Find(type);
    return entry && !entry->IsComponent() ? entry : nullptr;
}

// Returns nullopt when the asset is usable, otherwise a sentence for the user. It really loads the
// asset where it can, so the result is cached for later use.
std::optional<std::string> ResourceStore::AssetProblem(std::type_index type, const std::string& path) {
    const std::string quoted = "\"" + path + "\"";
    // A registered loader takes precedence; the config route is for types without one. LoadErased
    // makes the same choice, so both judge the asset alike.
    if (const TypeEntry* config = HasLoader(type) ? nullptr : ConfigTypeOf(type)) {
        const auto& result = LoadConfig(*config, path);
        if (result.Missing) return "no asset file " + quoted;
        if (!result.Value) return quoted + " is not a usable " + config->FullName() + " config";
        return std::nullopt;
    }
    auto file = FindAssetFile(type, path);
    if (!file) return "no asset file " + quoted;
    // Without a loader (sprites, textures: read by the renderer) the file's presence is all
    // that can be checked here.
    if (!HasLoader(type)) return std::nullopt;
    if (LoadErased(type, path)) return std::nullopt;
    // Reasons are stored under the normalized path that was asked for, not the file found. If
    // there is none, the sentence ends after the type name.
    const auto found = _assetProblems.find({type, path});
    return quoted + " cannot be read as " + Detail::DemangledName(type.name()) +
           (found != _assetProblems.end() ? ": " + found->second : std::string());
}

std::shared_ptr<const void> ResourceStore::LoadErased(std::type_index type, std::string_view path) {
    if (const TypeEntry* config = HasLoader(type) ? nullptr : ConfigTypeOf(type)) {
        auto canonical = Normalize(path);
        if (!canonical) {
            WarnOnce("Resources: refused \"" + std::string(path) + "\": resource paths stay inside " +
                     _root.string());
            return nullptr;
        }
        return LoadConfig(*config, *canonical).Value;
    }
    // Reached for a type that has neither a loader nor a config entry: a mistake in the program
    // and not in the content, hence an exception instead of null.
    if (!HasLoader(type))
        throw std::logic_error("Resources: no loader is registered for " +
                               Detail::DemangledName(type.name()));
    auto canonical = Normalize(path);
    if (!canonical) {
        WarnOnce("Resources: refused \"" + std::string(path) + "\": resource paths stay inside " +
                 _root.string());
        return nullptr;
    }
    const auto key = std::make_pair(type, *canonical);
    // Nulls are cached too, so a failed load is neither repeated nor logged again on each request.
    if (auto it = _assets.find(key); it != _assets.end()) return it->second;
    std::shared_ptr<const void> value;
    const std::string what = Detail::DemangledName(type.name()) + " \"" + *canonical + "\"";
    auto file = FindAssetFile(type, *canonical);
    if (!file) {
        WarnOnce("Resources: no file for " + what + " in " + _root.string());
        _assets.emplace(key, value);
        return value;
    }
    // Cached under the file found too, so "ui/play" and "ui/play.png" are one asset.
    const auto fileKey = std::make_pair(type, file->first.lexically_relative(_root).generic_string());
    // The file may have been loaded under its other name. Sharing that pointer avoids a second
    // copy, and the new name is cached as well.
    if (auto it = _assets.find(fileKey); it != _assets.end()) {
        _assets.emplace(key, it->second);
        return it->second;
    }
    if (!file->second) {
        _assetProblems[key] = "no loader handles its extension";
        WarnOnce("Resources: no loader of " + what + " handles its extension");
    } else {
        try {
            value = file->second->Fn(file->first);
            if (!value) {
                _assetProblems[key] = "its loader refused it";
                WarnOnce("Resources: could not load " + what);
            }
        } catch (const std::exception& e) {
            // The text is kept even with logging off, because AssetProblem needs it to explain the
            // null.
            _assetProblems[key] = e.what();
            if (_logIssues) Debug::LogException(std::current_exception());
        } catch (...) {
            _assetProblems[key] = "its loader failed";
            if (_logIssues) Debug::LogException(std::current_exception());
        }
    }
    // If the full file name was requested, the two keys are the same and the second emplace
    // changes nothing.
    _assets.emplace(fileKey, value);
    _assets.emplace(key, value);
    return value;
}

// ---- the global store ----

fs::path Resources::DefaultRoot() {
    // Set and non-empty, the variable is used without checking the folder. Otherwise "assets"
    // beside the executable comes first, then the source folder if the build defines one, then
    // "assets" relative to the working directory.
    if (const char* env = std::getenv("QB_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
#ifdef QB_SOURCE_ASSETS_DIR
    if (fs::is_directory(QB_SOURCE_ASSETS_DIR, ec)) return QB_SOURCE_ASSETS_DIR;
#endif
    return "assets";
}

ResourceStore& Resources::Store() {
    // Built on the first call, so DefaultRoot runs once and a later change of the environment has
    // no effect; SetRoot moves the store afterwards.
    static ResourceStore store(DefaultRoot(), &TypeRegistry::Global());
    return store;
}

TemplateRef TemplateRef::Load(std::string path) {
    // The load must come before the return statement, which moves path away.
    auto target = Resources::LoadTemplate(path);
    return TemplateRef(std::move(path), std::move(target));
}

} // namespace Engine
