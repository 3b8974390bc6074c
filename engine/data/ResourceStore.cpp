/*
 * Maps resource paths to files under one root folder and caches what is read from them. The load
 * methods first bring the path to a normal form, which then serves as the cache key. Templates,
 * configs and other assets have separate caches that also keep failures, so a missing or broken
 * file is not tried again until ClearCache. Content problems come back as issues, flags or null
 * pointers, while a type without a loader is treated as a programming error and throws.
 * Resources::Store builds the shared instance on first use.
 */
#include "engine/data/Resources.h"

#include "engine/core/Debug.h"
#include "engine/data/ContentLimits.h"
#include "engine/data/FileReader.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;

ResourceStore::ResourceStore(fs::path root, const TypeRegistry* registry)
    : _root(std::move(root)), _registry(registry ? registry : &TypeRegistry::Global()) {}

ResourceStore::~ResourceStore() = default;

void ResourceStore::SetRoot(fs::path root) {
    _root = std::move(root);
    // Cache keys are relative to the root, so entries read under the old root would otherwise
    // answer for files under the new one.
    ClearCache();
}

void ResourceStore::ClearCache() {
    _assets.clear();
    _templates.clear();
    _configs.clear();
    // Forgetting the warnings lets a problem that is still there after a reload be reported again.
    // Registered loaders are kept.
    _warned.clear();
}

// Gives one spelling per path: "ui/./play.json" and "ui//play.json" both become "ui/play.json".
// Any ".." is refused rather than resolved, so "a/../b" fails too, as do an empty path and ".".
std::optional<std::string> ResourceStore::Normalize(std::string_view path) {
    if (path.empty()) return std::nullopt;
    const fs::path p{std::string(path)};
    // Joining an absolute path to the root would replace the root, so such paths are refused here.
    if (p.has_root_path()) return std::nullopt;
    std::string out;
    for (const auto& segment : p) {
        const std::string s = segment.string();
        if (s.empty() || s == ".") continue;
        if (s == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += s;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<fs::path> ResourceStore::Locate(std::string_view path) const {
    auto canonical = Normalize(path);
    if (!canonical) return std::nullopt;
    fs::path file = _root / *canonical;
    std::error_code ec;
    // The error_code overload makes a failed file query count as no file instead of throwing.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::optional<std::string> ResourceStore::ReadText(std::string_view path) const {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets a fail state on text, not on in, so the result is an empty
    // string and not nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::string ResourceStore::DisplayName(std::string_view path) const {
    // Purely lexical, so it also works for files that do not exist: root "assets" and
    // "ui/./a.json" give "assets/ui/a.json".
    return (_root / std::string(path)).lexically_normal().generic_string();
}

void ResourceStore::WarnOnce(const std::string& message) {
    // The message is recorded only while logging is on, so one held back earlier can still appear
    // once logging is enabled.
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
    // A missing file counts as 0 bytes and a failed size query is ignored; in both cases ReadText
    // below decides what happens.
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
        // The path stays on _loading while the reader works. Catching a std::exception here lets
        // the pop below run after such a failure too, which keeps the stack balanced.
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
        // Issues that name another file stay in the slot for callers but are left out of this
        // file's log output.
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
    if (slot.Missing) {
        WarnOnce("Resources: no file \"" + *canonical + "\" in " + _root.string());
        if (issues) AddUnique(*issues, ContentIssue{DisplayName(*canonical), "", "file not found"});
        return nullptr;
    }
    // The issues come from the cached slot, so a later caller receives them as well, although they
    // were logged only when the file was read.
    if (issues) AddUnique(*issues, slot.Issues);
    return slot.Value;
}

// ---- configs ----

ResourceStore::ConfigResult ResourceStore::LoadConfig(const TypeEntry& type, std::string_view path) {
    auto canonical = Normalize(path);
    if (!canonical) {
        WarnOnce("Resources: refused \"" + std::string(path) + "\": resource paths stay inside " +
                 _root.string());
        // A refused path is flagged Missing with no issue attached, and the result is not cached.
        return ConfigResult{nullptr, {}, true};
    }
    // The type is part of the key because one file may be read as different config types, each
    // with its own value and issues.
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
        LogIssues(result.Issues);
    } else {
        result.Missing = true;
    }
    return _configs.emplace(key, std::move(result)).first->second;
}

// ---- other assets ----

void ResourceStore::AddLoader(std::type_index type, std::string key,
                              std::function<std::shared_ptr<const void>(const fs::path&)> fn) {
    // FindAssetFile looks at the first character of a key: a leading dot means an extension,
    // anything else a loader for any file. An empty key has no first character.
    if (key.empty() || key == ".") throw std::invalid_argument("key");
    auto& list = _loaders[type];
    for (auto& entry : list) {
        if (entry.Key == key) {
            // Replacing in place keeps the entry's position, which decides the order in which
            // extensions are tried.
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
    // An exact extension match wins over a loader for any file, whatever the order of
    // registration. Null means the file exists but nothing can read it.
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
    if (fs::is_regular_file(direct, ec)) return std::make_pair(direct, pick(direct));
    // With ".png" registered before ".jpg", "ui/play" tries "ui/play.png" first and then
    // "ui/play.jpg". A path that has an extension gets no such guesses.
    if (fs::path(path).extension().empty()) {
        for (const auto& l : loaders) {
            if (l.Key.front() != '.') continue;
            const fs::path candidate = _root / (path + l.Key);
            if (fs::is_regular_file(candidate, ec)) return std::make_pair(candidate, &l);
        }
    }
    return std::nullopt;
}

std::shared_ptr<const void> ResourceStore::LoadErased(std::type_index type, std::string_view path) {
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
    // A cached null is returned as well, so a failed asset is not loaded again on each request.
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
    if (auto it = _assets.find(fileKey); it != _assets.end()) {
        _assets.emplace(key, it->second);
        return it->second;
    }
    if (!file->second) {
        WarnOnce("Resources: no loader of " + what + " handles its extension");
    } else {
        try {
            value = file->second->Fn(file->first);
            if (!value) WarnOnce("Resources: could not load " + what);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    // When the full file name was asked for, both keys are equal and the second emplace does
    // nothing.
    _assets.emplace(fileKey, value);
    _assets.emplace(key, value);
    return value;
}

// ---- the global store ----

fs::path Resources::DefaultRoot() {
    // A non-empty variable wins without a check that the folder exists; the two candidates after
    // it must be real folders.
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
    static ResourceStore store(DefaultRoot(), &TypeRegistry::Global());
    return store;
}

TemplateRef TemplateRef::Load(std::string path) {
    // Loading comes first because path is moved away in the next statement.
    auto target = Resources::LoadTemplate(path);
    return TemplateRef(std::move(path), std::move(target));
}

} // namespace Engine
