#pragma once

#include "engine/core/ContentErrors.h"
#include "game/configs/CollectionConfig.h"
#include "game/configs/ColorConfig.h"
#include "game/configs/CoreConfig.h"
#include "game/configs/SoundConfig.h"
#include "game/configs/UpgradesConfig.h"

#include <string>

namespace Engine {
class ResourceStore;
}

namespace Vellum::HyperCasualTemplate::Configs {

// The rules of the game's config assets that a file's shape alone does not show: every list
// the game indexes holds at least one entry, weights are positive, every sound type has its
// entry. Each fault is added as "FILE: PATH: message".
void CheckConfig(const CoreConfig& config, const std::string& file, Engine::ContentIssues& issues);
void CheckConfig(const ColorConfig& config, const std::string& file, Engine::ContentIssues& issues);
void CheckConfig(const CollectionConfig& config, const std::string& file, Engine::ContentIssues& issues);
void CheckConfig(const UpgradesConfig& config, const std::string& file, Engine::ContentIssues& issues);
void CheckConfig(const SoundConfig& config, const std::string& file, Engine::ContentIssues& issues);

// Loads a config asset of a game config type and checks it: the loader's faults, then the rules.
template <class T>
T LoadCheckedConfig(Engine::ResourceStore& store, const std::string& path, Engine::ContentIssues& issues);

// Lets asset checking apply these rules to every file of a game config type.
void RegisterConfigChecks();

// Checks every game config file in the folder `folder` of `store` (and that the files the
// game's managers read by default are there). Used before the game starts.
Engine::ContentIssues CheckGameConfigs(Engine::ResourceStore& store, const std::string& folder = "configs");

} // namespace Vellum::HyperCasualTemplate::Configs
