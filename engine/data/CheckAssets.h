#pragma once

#include "engine/core/ContentErrors.h"
#include "engine/data/FieldContext.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Engine {

class ResourceStore;
class TypeRegistry;

// Another kind of JSON content (quality tables, animator controllers, ...) that asset checking
// should accept and check. `Matches` sees each file's resource path and parsed JSON; the first
// kind that matches checks it, adding issues with `file` as their File. A kind whose reader
// works on the text (duplicate keys are lost once parsed) sets `CheckFile` instead of `Check`:
// it gets the store and the resource path.
struct AssetCheck {
    std::string Name;
    std::function<bool(const std::string& path, const Json& document)> Matches;
    std::function<void(const std::string& file, const Json& document, ContentIssues& issues)> Check;
    std::function<void(ResourceStore& store, const std::string& path, ContentIssues& issues)> CheckFile;
};
// Registering a kind under a name already registered replaces it.
void RegisterAssetCheck(AssetCheck check);

// A content folder whose files another reader owns (localisation tables, meshes, sounds).
// Asset checking gives `Check` every file under `Folder` (a resource path such as
// "localization"), listed as ResourceStore::ListFiles lists them, to read them the way the game
// does; those files are left out of the template check.
struct AssetFolderCheck {
    std::string Name;
    std::string Folder;
    std::function<void(ResourceStore& store, const std::vector<std::string>& files, ContentIssues& issues)>
        Check;
};
// Registering a folder under a name already registered replaces it.
void RegisterAssetFolderCheck(AssetFolderCheck check);

// Checks every file under `dir` (sorted by path). Files of a registered folder go to its
// check. Of the other .json files, one with "config" is a config asset, one with "scene" a
// scene, one a registered AssetCheck matches is checked by it, one with any of "name",
// "components", "children" or "template" an object template; anything else is an issue.
// Templates and scenes are fully read, nested templates and the assets they name included,
// with the types of `registry` and the loaders of the game's store. A folder that cannot be
// listed and a link leading out of `dir` are issues; the check goes on past them. Each fault
// is reported once, naming the file as `dir` joined with its path.
ContentIssues CheckAssets(const std::filesystem::path& dir);
ContentIssues CheckAssets(const std::filesystem::path& dir, const TypeRegistry& registry);

// The command-line face: one line per issue on `out`; returns the process exit code (0 when
// clean, 1 with issues).
int RunAssetCheck(const std::filesystem::path& dir, std::ostream& out);

} // namespace Engine
