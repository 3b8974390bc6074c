/*
 * Names the config assets read by default, as paths relative to a resource store's root.
 */
#pragma once

#include <string>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

// Where the game's config assets live unless a scene names other files.
inline constexpr const char* DefaultCoreConfigPath = "configs/CoreConfig.json";
inline constexpr const char* DefaultColorConfigPath = "configs/ColorConfig.json";
inline constexpr const char* DefaultCollectionPagePath = "configs/CollectionPage1.json";
inline constexpr const char* DefaultUpgradesConfigPath = "configs/UpgradesConfig.json";
inline constexpr const char* DefaultQualityConfigPath = "configs/QualityConfig.json";
inline constexpr const char* DefaultSoundConfigPath = "configs/SoundConfig.json";

// CheckGameConfigs reports each of these paths that does not exist. A new default path has to be
// added here as well as above, or its absence goes unnoticed.
inline std::vector<std::string> DefaultConfigPaths() {
    return {DefaultCoreConfigPath,     DefaultColorConfigPath,   DefaultCollectionPagePath,
            DefaultUpgradesConfigPath, DefaultQualityConfigPath, DefaultSoundConfigPath};
}

} // namespace Vellum::HyperCasualTemplate::Configs
