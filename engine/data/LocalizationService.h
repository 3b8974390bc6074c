#pragma once

#include "engine/data/ContentErrors.h"
#include "engine/data/Localization.h"

#include <filesystem>

namespace Engine {

// The game's one localisation service: the tables found under the "localization" folder of
// the assets, loaded at start-up (before the runtime exists) and forgotten when a runtime ends.
class LocalizationService {
public:
    static Localization& Main();
    // Loads every .json file under `folder` (sorted by name) as Main(), replacing the tables
    // loaded before; a broken table is reported as an issue and skipped.
    static ContentIssues LoadFolder(const std::filesystem::path& folder);
    // Lets asset checking recognise and check localisation tables (files under
    // "localization/", or any file with "languages" and "terms").
    static void RegisterAssetCheck();
};

} // namespace Engine
