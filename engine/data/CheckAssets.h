#pragma once

#include "engine/data/ContentErrors.h"
#include "engine/data/FieldContext.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace Engine {

class TypeRegistry;

// Another kind of JSON content (localisation tables, ...) that asset checking should accept
// and check. `Matches` sees each file's resource path and parsed JSON; the first kind that
// matches checks it, adding issues with `file` as their File.
struct AssetCheck {
    std::string Name;
    std::function<bool(const std::string& path, const Json& document)> Matches;
    std::function<void(const std::string& file, const Json& document, ContentIssues& issues)> Check;
};
void RegisterAssetCheck(AssetCheck check);

// Checks every .json file under `dir` (sorted by path): a file with "config" is a config
// asset, one with "scene" a scene, one with any of "name", "components", "children" or
// "template" an object template, one a registered AssetCheck matches is checked by it;
// anything else is an issue. Templates and scenes are fully read, nested templates
// included, with the types of `registry`. Each fault is reported once, naming the file as
// `dir` joined with its path.
ContentIssues CheckAssets(const std::filesystem::path& dir);
ContentIssues CheckAssets(const std::filesystem::path& dir, const TypeRegistry& registry);

// The command-line face: one line per issue on `out`; returns the process exit code (0 when
// clean, 1 with issues).
int RunAssetCheck(const std::filesystem::path& dir, std::ostream& out);

} // namespace Engine
