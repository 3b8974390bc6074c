#include "engine/data/LocalizationService.h"

#include "engine/core/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/data/CheckAssets.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

namespace {
std::unique_ptr<Localization>& MainSlot() {
    static std::unique_ptr<Localization> main;
    return main;
}
// The tables (and their language listeners, which belong to one run's components) are
// forgotten when a runtime ends, so the next run loads them afresh.
void ForgetAtRuntimeEnd() {
    static const bool added = (Runtime::AddEndHook([] { MainSlot().reset(); }), true);
    (void)added;
}
} // namespace

Localization& LocalizationService::Main() {
    ForgetAtRuntimeEnd();
    auto& main = MainSlot();
    if (!main) main = std::make_unique<Localization>();
    return *main;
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
    std::sort(files.begin(), files.end());
    // A fresh set of tables: loading the folder again replaces what was loaded, it does not
    // add every term a second time.
    auto loaded = std::make_unique<Localization>();
    for (const auto& file : files) {
        try {
            loaded->LoadFile(file);
        } catch (const ContentError& e) {
            issues.push_back({e.File(), e.Path(), e.Message()});
        }
    }
    ForgetAtRuntimeEnd();
    MainSlot() = std::move(loaded);
    return issues;
}

void LocalizationService::RegisterAssetCheck() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::RegisterAssetCheck(AssetCheck{
        "localization table",
        [](const std::string& path, const Json& document) {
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
