#pragma once

#include "engine/core/ContentErrors.h"
#include "graphics/CQM.h"

#include <map>
#include <optional>
#include <string>

namespace Vellum::GameGraphics {

// The quality table: the settings of every level by the level's name. A content file:
//   { "qualitySettingsDict": { "Low": { "GeneralDownsample": "Downsample2x2",
//       "GeneralAntiAliasing": "None", "GeneralTargetFps": "Fps30", "PostProcessEnabled": false }, ... } }
// Every one of "Low", "Medium", "High", "Ultra" must be there; each entry may leave out
// fields, which keep their defaults.
class QualityConfig {
public:
    std::map<std::string, QualityData> qualitySettingsDict;

    // Reads a table; nullopt with the faults (file and path named) when it is not usable.
    static std::optional<QualityConfig> FromJson(std::string_view text, const std::string& file,
                                                 Engine::ContentIssues& issues);
    // The table at a resource path.
    static std::optional<QualityConfig> Load(std::string_view path, Engine::ContentIssues& issues);
    // The table the game ships when no file is given.
    static QualityConfig Defaults();
    // Lets asset checking recognise quality tables (files with "qualitySettingsDict").
    static void RegisterAssetCheck();

    QualityData* Find(Quality quality);
};

} // namespace Vellum::GameGraphics
