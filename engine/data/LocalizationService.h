#pragma once

#include "engine/core/ContentErrors.h"
#include "engine/data/Localization.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ResourceStore;

// The game's one localisation service: the tables found under the "localization" folder of
// the assets, loaded at start-up (before the runtime exists) and forgotten when a runtime ends.
// Loading a folder again replaces the tables loaded before.
class LocalizationService {
public:
    static Localization& Main();
    // Loads every .json file under `folder` of `store` (ResourceStore::ListFiles: sorted, a
    // folder that cannot be listed and a link out of the root are faults) into Main(); a
    // broken table is reported as an issue and skipped. Nothing here throws for content.
    static ContentIssues LoadFolder(ResourceStore& store, std::string_view folder = "localization");
    // The same for a folder given as a file-system path (its parent is the root).
    static ContentIssues LoadFolder(const std::filesystem::path& folder);
    // Reads the tables at `paths` (resource paths of `store`) into `into`, in order. Asset
    // checking reads the folder through this too, so what it passes the game loads.
    static ContentIssues LoadTables(ResourceStore& store, const std::vector<std::string>& paths,
                                    Localization& into);
    // Lets asset checking check localisation tables: the "localization/" folder as the game
    // loads it (into a table set of its own, so clashes between files are found), and any
    // other file with "languages" and "terms".
    static void RegisterAssetCheck();
};

} // namespace Engine
