#pragma once

#include "engine/services/PreferenceStore.h"
#include "game/managers/CData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::HyperCasualTemplate::Managers::StoredData {

// The keys of the player data in the preference store.
inline constexpr const char* CurrentLevelNumberKey = "CurrentLevelNumber";
inline constexpr const char* MoneyKey = "Money";
inline constexpr const char* AttackKey = "Attack";
inline constexpr const char* HealthKey = "Health";
inline constexpr const char* SelectedSkinIdKey = "SelectedSkinId";
inline constexpr const char* SoundKey = "Sound";
inline constexpr const char* VibrationKey = "vibroEnabled";
inline constexpr const char* UpgradeLevelsKey = "upgradeLevels";
inline constexpr const char* SkinItemsDataKey = "SkinItemsData";
inline constexpr const char* FirstRunKey = "IsFirstRun";
// A stored value the game cannot read is copied here (".unreadable.2", … when taken) before
// the game writes its own value over it.
inline constexpr const char* UnreadableSuffix = ".unreadable";

// The integer under `key`; nullopt when it is missing or holds another type. A value of
// another type is first kept under its side key.
std::optional<int> ReadInt(Engine::IPreferenceStore& store, const std::string& key);
// A 1/0 flag: true when missing, otherwise stored value != 0.
bool ReadFlag(Engine::IPreferenceStore& store, const std::string& key);

// Copies the value under `key` to a free side key (or finds it kept already); returns the
// side key, or nullopt when the value is of a type no store writes.
std::optional<std::string> KeepUnreadable(Engine::IPreferenceStore& store, const std::string& key);

// The default lists, built from the configured counts.
std::vector<int> DefaultUpgradeLevels(std::size_t upgrades);
std::vector<SkinItemData> DefaultSkinItems(std::size_t skins);

// Compact JSON texts of the lists.
std::string UpgradeLevelsText(const std::vector<int>& levels);
std::string SkinItemsText(const std::vector<SkinItemData>& items);

// Parses a stored text; nullopt for invalid JSON or another shape than the list's.
std::optional<std::vector<int>> ParseUpgradeLevels(std::string_view text);
std::optional<std::vector<SkinItemData>> ParseSkinItems(std::string_view text);

// A stored list as the game uses it: a missing key reads as the defaults; a shorter list is
// extended with the defaults; a longer one keeps its extra entries; an unreadable value (not
// valid JSON, another shape, not a text) reads as the defaults with one warning, and is kept
// under its side key first.
std::vector<int> ReadUpgradeLevels(Engine::IPreferenceStore& store, std::size_t upgrades);
std::vector<SkinItemData> ReadSkinItems(Engine::IPreferenceStore& store, std::size_t skins);

} // namespace Vellum::HyperCasualTemplate::Managers::StoredData
