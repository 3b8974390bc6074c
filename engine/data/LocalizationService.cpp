/*
 * Fills one process-wide Localization from a folder of JSON tables and plugs the same table
 * validation into asset checking. In both uses a ContentError becomes an entry in a ContentIssues
 * list, so one broken table does not stop the rest.
 */
#include "engine/data/LocalizationService.h"

#include "engine/data/CheckAssets.h"
#include "engine/core/ContentError.h"

#include <algorithm>
#include <vector>

namespace Engine {

Localization& LocalizationService::Main() {
    // Constructed on first use and shared by all callers.
    static Localization localization;
    return localization;
}

ContentIssues LocalizationService::LoadFolder(const std::filesystem::path& folder) {
    ContentIssues issues;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        issues.push_back({folder.string(), "", "no localisation folder"});
        return issues;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Order matters: the first table loaded sets the source language, and of two files with the
    // same term the later one is refused.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        try {
            // A refused file leaves the service as it was, so the loop can go on.
            Main().LoadFile(file);
        } catch (const ContentError& e) {
            issues.push_back({e.File(), e.Path(), e.Message()});
        }
    }
    return issues;
}

void LocalizationService::RegisterAssetCheck() {
    // Repeated calls must not register the check twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::RegisterAssetCheck(AssetCheck{
        "localization table",
        [](const std::string& path, const Json& document) {
            // rfind with position 0 tests for a prefix only.
            return path.rfind("localization/", 0) == 0 ||
                   (document.is_object() && document.contains("languages") && document.contains("terms"));
        },
        [](const std::string& file, const Json& document, ContentIssues& issues) {
            try {
                (void)LocalizationTable::FromJson(document.dump(), file);
            } catch (const ContentError& e) {
                issues.push_back({e.File(), e.Path(), e.Message()});
            }
        }});
}

} // namespace Engine
