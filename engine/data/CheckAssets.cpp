/*
 * Validates a folder of JSON content by loading it much as the game would and collecting the
 * issues instead of logging them. The folder is listed and sorted, then each file is parsed and
 * sent down one branch according to its top-level keys. All files share one private store, which
 * borrows the loaders of the global one. Checks registered beforehand take part in every run.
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
// A function-local static is built on first use, so a check can be registered during static
// initialisation of another source file.
std::vector<AssetCheck>& Checks() {
    static std::vector<AssetCheck> checks;
    return checks;
}

bool LooksLikeTemplate(const Json& doc) {
    return doc.contains("name") || doc.contains("components") || doc.contains("children") ||
           doc.contains("template");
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
    // Registered kinds are tried before the built-in ones, in order of registration. A match ends
    // the function, so a broad `Matches` can claim files that would otherwise be read as templates
    // or configs.
    for (const auto& check : Checks()) {
        if (check.Matches(path, *doc)) {
            ContentIssues found;
            check.Check(file, *doc, found);
            AddUnique(issues, found);
            return;
        }
    }
    // The key lookups below need an object. Registered checks run earlier and may therefore accept
    // a top-level array.
    if (!doc->is_object()) {
        AddUnique(issues,
                  ContentIssue{file, "", "not a template, scene or config file: the top is not an object"});
    } else if (doc->contains("config")) {
        const Json& name = (*doc)["config"];
        const TypeEntry* type = name.is_string() ? store.Registry().Find(name.get<std::string>()) : nullptr;
        // A component type is refused even though the registry knows it, as it can't stand alone
        // as a config. A "config" value that isn't a string ends here too.
        if (!type || type->IsComponent()) {
            AddUnique(issues,
                      ContentIssue{file, "config", "unknown config type " + Detail::DescribeJson(name)});
            return;
        }
        // "config" is tested before the template keys, so a file with both "config" and "name" is
        // loaded as a config. Only the issues are kept.
        AddUnique(issues, store.LoadConfig(*type, path).Issues);
    } else if (doc->contains("scene") || LooksLikeTemplate(*doc)) {
        store.LoadTemplate(path, &issues);
    } else {
        AddUnique(issues, ContentIssue{file, "",
                                       "not a template, scene or config file (no \"name\", \"components\", "
                                       "\"children\", \"template\", \"scene\" or \"config\")"});
    }
}
} // namespace

void RegisterAssetCheck(AssetCheck check) {
    // Both callbacks are required here because they are later called without a test; an empty
    // std::function would throw in the middle of a run.
    if (check.Name.empty() || !check.Matches || !check.Check) throw std::invalid_argument("check");
    Checks().push_back(std::move(check));
}

ContentIssues CheckAssets(const fs::path& dir) {
    return CheckAssets(dir, TypeRegistry::Global());
}

ContentIssues CheckAssets(const fs::path& dir, const TypeRegistry& registry) {
    ContentIssues issues;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        issues.push_back({dir.generic_string(), "", "no such folder"});
        return issues;
    }
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(dir).generic_string());
    }
    // A listing that breaks off is itself an issue, and the files found up to then are still
    // checked.
    if (ec) issues.push_back({dir.generic_string(), "", "cannot list the folder: " + ec.message()});
    // Directory iteration has no specified order; sorting makes the report repeatable across
    // machines.
    std::sort(files.begin(), files.end());
    ResourceStore store(dir, &registry);
    // Issues are returned to the caller, so logging them as well would report them twice.
    store.SetLogIssues(false);
    store.CopyLoadersFrom(Resources::Store());
    for (const auto& file : files)
        CheckFile(store, file, issues);
    // Issues of a nested file surface where it is first included; group them by file.
    std::stable_sort(issues.begin(), issues.end(), [](auto& a, auto& b) { return a.File < b.File; });
    // The stable sort keeps issues of one file in the order found: b, a1, b2 by file becomes a1,
    // b, b2.
    return issues;
}

int RunAssetCheck(const fs::path& dir, std::ostream& out) {
    const auto issues = CheckAssets(dir);
    for (const auto& issue : issues)
        out << issue.ToString() << '\n';
    return issues.empty() ? 0 : 1;
}

} // namespace Engine
