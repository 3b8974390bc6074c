/*
 * Walks a content folder, hands each file to the reader that understands it and gathers the faults
 * in one list instead of stopping at the first. Two process-wide lists hold the registered checks,
 * so a check must be registered before the walk that should use it. Files in a registered folder
 * go to that folder's check as a group; the remaining JSON files are parsed and sorted by their
 * content one at a time.
 */
#include "engine/data/CheckAssets.h"

#include "engine/data/ConfigAsset.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

namespace {
// Built on first use, so registering from another file's static initialiser works whatever the
// initialisation order.
std::vector<AssetCheck>& Checks() {
    static std::vector<AssetCheck> checks;
    return checks;
}

std::vector<AssetFolderCheck>& FolderChecks() {
    static std::vector<AssetFolderCheck> checks;
    return checks;
}

// A replacement keeps its predecessor's place in the list, which matters because the first match
// wins for files and folders alike.
template <class Check>
void AddOrReplace(std::vector<Check>& list, Check check) {
    for (auto& existing : list) {
        if (existing.Name == check.Name) {
            existing = std::move(check);
            return;
        }
    }
    list.push_back(std::move(check));
}

bool LooksLikeTemplate(const Json& doc) {
    return doc.contains("name") || doc.contains("components") || doc.contains("children") ||
           doc.contains("template");
}

// The slash must follow the folder name directly: "sounds" takes "sounds/a.wav", where index 7 is
// '/', but not "sounds2/a.wav", where it is '2'. Testing the size first keeps that index in range.
bool InFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

void CheckFile(ResourceStore& store, const std::string& path, ContentIssues& issues) {
    const std::string file = store.DisplayName(path);
    auto text = store.ReadText(path);
    if (!text) {
        AddUnique(issues, ContentIssue{file, "", "cannot be read"});
        return;
    }
    std::string position, reason;
    auto doc = Detail::ParseJson(*text, position, reason);
    if (!doc) {
        AddUnique(issues, ContentIssue{file, position, reason});
        return;
    }
    // Registered kinds come before the built-in forms, so one that matches a file with a "config"
    // or "scene" key takes it over.
    for (const auto& check : Checks()) {
        if (check.Matches(path, *doc)) {
            ContentIssues found;
            if (check.CheckFile)
                check.CheckFile(store, path, found);
            else
                check.Check(file, *doc, found);
            AddUnique(issues, found);
            return;
        }
    }
    if (!doc->is_object()) {
        AddUnique(issues,
                  ContentIssue{file, "", "not a template, scene or config file: the top is not an object"});
    } else if (doc->contains("config")) {
        const Json& name = (*doc)["config"];
        // A name that is not a string leaves the type null and so gets the same issue as an
        // unregistered one.
        const TypeEntry* type = name.is_string() ? store.Registry().Find(name.get<std::string>()) : nullptr;
        if (!type || type->IsComponent()) {
            AddUnique(issues,
                      ContentIssue{file, "config", "unknown config type " + Detail::DescribeJson(name)});
            return;
        }
        AddUnique(issues, store.LoadConfig(*type, path).Issues);
    } else if (doc->contains("scene") || LooksLikeTemplate(*doc)) {
        // Loaded only for the issues it adds; the result is dropped.
        store.LoadTemplate(path, &issues);
    } else {
        AddUnique(issues, ContentIssue{file, "",
                                       "not a template, scene or config file (no \"name\", \"components\", "
                                       "\"children\", \"template\", \"scene\" or \"config\")"});
    }
}
} // namespace

void RegisterAssetCheck(AssetCheck check) {
    // Calling an empty std::function throws, so a missing callback is refused here rather than in
    // the middle of a check.
    if (check.Name.empty() || !check.Matches || (!check.Check && !check.CheckFile))
        throw std::invalid_argument("check");
    AddOrReplace(Checks(), std::move(check));
}

void RegisterAssetFolderCheck(AssetFolderCheck check) {
    if (check.Name.empty() || !check.Check) throw std::invalid_argument("check");
    auto folder = ResourceStore::Normalize(check.Folder);
    if (!folder) throw std::invalid_argument("check.Folder");
    check.Folder = *folder;
    AddOrReplace(FolderChecks(), std::move(check));
}

ContentIssues CheckAssets(const fs::path& dir) {
    return CheckAssets(dir, TypeRegistry::Global());
}

ContentIssues CheckAssets(const fs::path& dir, const TypeRegistry& registry) {
    ContentIssues issues;
    std::error_code ec;
    // The error_code overload makes a failed query count as "no such folder" instead of throwing.
    if (dir.empty() || !fs::is_directory(dir, ec)) {
        issues.push_back({dir.empty() ? "\"\"" : dir.generic_string(), "", "no such folder"});
        return issues;
    }
    ResourceStore store(dir, &registry);
    store.SetLogIssues(false);
    store.CopyLoadersFrom(Resources::Store());
    const std::vector<std::string> files = store.ListFiles("", issues);

    // Runs parallel to the folder checks: owned[i] holds the files for check i.
    std::vector<std::vector<std::string>> owned(FolderChecks().size());
    std::vector<std::string> rest;
    for (const auto& file : files) {
        bool taken = false;
        // With nested folders the one registered first wins: "data" ahead of "data/maps" also
        // takes "data/maps/a.json".
        for (std::size_t i = 0; i < FolderChecks().size() && !taken; ++i) {
            if (InFolder(file, FolderChecks()[i].Folder)) {
                owned[i].push_back(file);
                taken = true;
            }
        }
        if (!taken && fs::path(file).extension() == ".json") rest.push_back(file);
    }
    for (std::size_t i = 0; i < FolderChecks().size(); ++i) {
        ContentIssues found;
        // Called even when its list is empty, so a check can report files it expected.
        FolderChecks()[i].Check(store, owned[i], found);
        AddUnique(issues, found);
    }
    for (const auto& file : rest)
        CheckFile(store, file, issues);
    // Issues of a nested file surface where it is first included; group them by file.
    std::stable_sort(issues.begin(), issues.end(), [](auto& a, auto& b) { return a.File < b.File; });
    return issues;
}

int RunAssetCheck(const fs::path& dir, std::ostream& out) {
    const auto issues = CheckAssets(dir);
    for (const auto& issue : issues)
        out << issue.ToString() << '\n';
    return issues.empty() ? 0 : 1;
}

} // namespace Engine
