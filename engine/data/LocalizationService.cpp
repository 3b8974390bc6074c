/*
 * Keeps the process-wide Localization in one slot and fills it from JSON files read through a
 * ResourceStore. Both LoadFolder forms go through LoadTables, which turns a file's failure into an
 * issue and goes on to the next file. The finished set then takes the place of the one in the
 * slot. A hook run at the runtime's end empties the slot, and Main puts an empty service there on
 * demand. The asset checks run LoadTables on scratch objects, so checking leaves the live texts
 * alone.
 */
#include "engine/data/LocalizationService.h"

#include "engine/core/Runtime.h"
#include "engine/data/CheckAssets.h"
#include "engine/data/Resources.h"

#include <memory>
#include <vector>

namespace Engine {

namespace {
bool IsTableFile(const std::string& path) {
    // The comparison is case-sensitive: "en.json" is a table, while "en.JSON" is skipped without
    // an issue.
    return std::filesystem::path(path).extension() == ".json";
}
std::unique_ptr<Localization>& MainSlot() {
    static std::unique_ptr<Localization> main;
    return main;
}
// The tables (and their language listeners, which belong to one run's components) are
// forgotten when a runtime ends, so the next run loads them afresh.
void ForgetAtRuntimeEnd() {
    // The comma expression makes the hook call part of a static initialiser, which runs once, so
    // repeated calls from Main and LoadFolder add a single hook.
    static const bool added = (Runtime::AddEndHook([] { MainSlot().reset(); }), true);
    (void)added;
}
} // namespace

// The reference lasts until LoadFolder replaces the slot or the runtime ends, so fetch it again
// after either.
Localization& LocalizationService::Main() {
    ForgetAtRuntimeEnd();
    auto& main = MainSlot();
    if (!main) main = std::make_unique<Localization>();
    return *main;
}

ContentIssues LocalizationService::LoadTables(ResourceStore& store, const std::vector<std::string>& paths,
                                              Localization& into) {
    ContentIssues issues;
    for (const auto& path : paths) {
        if (!IsTableFile(path)) continue;
        const std::string file = store.DisplayName(path);
        auto text = store.ReadText(path);
        if (!text) {
            AddUnique(issues, ContentIssue{file, "", "cannot be read"});
            continue;
        }
        try {
            // Order matters: the first table to load sets the source language, and a later file
            // that clashes is the one reported.
            into.LoadJson(*text, file);
        } catch (const ContentError& e) {
            AddUnique(issues, e.Issue());
        }
    }
    return issues;
}

ContentIssues LocalizationService::LoadFolder(ResourceStore& store, std::string_view folder) {
    ContentIssues issues;
    std::error_code ec;
    auto canonical = ResourceStore::Normalize(folder);
    if (!canonical || !std::filesystem::is_directory(store.Root() / *canonical, ec)) {
        issues.push_back({store.DisplayName(folder), "", "no localisation folder"});
        return issues;
    }
    const auto files = store.ListFiles(*canonical, issues);
    // A fresh set of tables: loading the folder again replaces what was loaded, it does not
    // add every term a second time.
    auto loaded = std::make_unique<Localization>();
    AddUnique(issues, LoadTables(store, files, *loaded));
    ForgetAtRuntimeEnd();
    // The swap happens even when some tables had issues, whereas a missing folder returns earlier
    // and keeps the old set.
    MainSlot() = std::move(loaded);
    return issues;
}

ContentIssues LocalizationService::LoadFolder(const std::filesystem::path& folder) {
    // A trailing slash leaves the filename empty: "data/localization/" then takes "localization"
    // as the name and "data" as the root.
    const auto name = folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
    const auto root = folder.filename().empty() ? folder.parent_path().parent_path() : folder.parent_path();
    ResourceStore store(root.empty() ? std::filesystem::path(".") : root);
    store.SetLogIssues(false);
    return LoadFolder(store, name.string());
}

void LocalizationService::RegisterAssetCheck() {
    Engine::RegisterAssetFolderCheck(AssetFolderCheck{
        "localization tables", "localization",
        [](ResourceStore& store, const std::vector<std::string>& files, ContentIssues& issues) {
            Localization scratch;
            AddUnique(issues, LoadTables(store, files, scratch));
        }});
    Engine::RegisterAssetCheck(AssetCheck{
        "localization table",
        [](const std::string&, const Json& document) {
            return document.is_object() && document.contains("languages") && document.contains("terms");
        },
        {},
        [](ResourceStore& store, const std::string& path, ContentIssues& issues) {
            Localization scratch;
            AddUnique(issues, LoadTables(store, {path}, scratch));
        }});
}

} // namespace Engine
