/*
 * Applies the game's rules to config assets and gathers the faults as issues, so one run can
 * report many. The "config" name in a JSON document is looked up in the type registry, and the C++
 * type found there picks the loader that parses the file and hands the value to the matching
 * CheckConfig overload. There are two ways in: the check registered with asset checking, whose
 * match step leaves the resource path for its run step, and CheckGameConfigs, which walks a folder
 * of a store.
 */
#include "game/configs/ConfigChecks.h"

#include "engine/data/CheckAssets.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "game/configs/ConfigPaths.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <typeindex>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

namespace {

// `what` ends the message, so "price" gives "the list is empty: the game needs at least one
// price".
void EmptyList(const std::string& file, const std::string& path, const char* what,
               Engine::ContentIssues& issues) {
    Engine::AddUnique(issues,
                      {file, path, std::string("the list is empty: the game needs at least one ") + what});
}

// Zero passes. For {5, -1} under the path "levelRewards" the fault is placed at "levelRewards[1]".
// An empty list adds nothing, so callers that need an entry test for that separately.
void NonNegative(const std::vector<int>& values, const std::string& file, const std::string& path,
                 Engine::ContentIssues& issues) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] < 0)
            Engine::AddUnique(issues, {file, path + "[" + std::to_string(i) + "]",
                                       "must not be negative, got " + std::to_string(values[i])});
}

// The checks by config type, for asset checking.
struct TypedCheck {
    std::type_index Type;
    // Loads the asset at `path` and adds its faults to the issues; the loaded value itself is
    // dropped.
    std::function<void(Engine::ResourceStore&, const std::string& path, Engine::ContentIssues&)> Run;
};

// Turns the compile-time type into a runtime entry, so that a type found by name in a document can
// be matched to its loader.
template <class T>
TypedCheck MakeCheck() {
    return TypedCheck{typeid(T),
                      [](Engine::ResourceStore& store, const std::string& path,
                         Engine::ContentIssues& issues) { LoadCheckedConfig<T>(store, path, issues); }};
}

const std::vector<TypedCheck>& Checks() {
    // Files of a type that is not in this list are passed over by CheckFor. A new config type
    // needs an entry here, a CheckConfig overload and an explicit instantiation of
    // LoadCheckedConfig below.
    static const std::vector<TypedCheck> checks = {MakeCheck<CoreConfig>(), MakeCheck<ColorConfig>(),
                                                   MakeCheck<CollectionConfig>(), MakeCheck<UpgradesConfig>(),
                                                   MakeCheck<SoundConfig>()};
    return checks;
}

// Returns nullptr for a document that is not a config asset, names an unregistered type, or names
// a type without rules here.
const TypedCheck* CheckFor(const Engine::TypeRegistry& registry, const Engine::Json& doc) {
    // The order matters: the key is read only once the document is known to be an object that has
    // it, and as a string only once it is known to be one.
    if (!doc.is_object() || !doc.contains("config") || !doc["config"].is_string()) return nullptr;
    const Engine::TypeEntry* entry = registry.Find(doc["config"].get<std::string>());
    if (!entry) return nullptr;
    for (const auto& check : Checks())
        if (check.Type == entry->CppType()) return &check;
    return nullptr;
}

} // namespace

void CheckConfig(const CoreConfig& config, const std::string& file, Engine::ContentIssues& issues) {
    if (config.levels.empty()) EmptyList(file, "levels", "level template", issues);
    // An entry can exist and still name no template, which the test for an empty list does not
    // catch.
    for (std::size_t i = 0; i < config.levels.size(); ++i)
        if (config.levels[i].Empty())
            Engine::AddUnique(issues, {file, "levels[" + std::to_string(i) + "]", "no level template"});
    if (config.levelRewards.empty()) EmptyList(file, "levelRewards", "reward", issues);
    NonNegative(config.levelRewards, file, "levelRewards", issues);
    const int count = static_cast<int>(config.levels.size());
    // With 3 levels the indices 0 to 2 pass and 3 is reported. With no levels the range is
    // skipped, as the empty list is already reported and there is no valid index to name.
    if (count > 0 && (config.cyclingLevel < 0 || config.cyclingLevel >= count))
        Engine::AddUnique(issues, {file, "cyclingLevel",
                                   "must be a level index from 0 to " + std::to_string(count - 1) + ", got " +
                                       std::to_string(config.cyclingLevel)});
}

void CheckConfig(const ColorConfig& config, const std::string& file, Engine::ContentIssues& issues) {
    if (config.colorSchemes.empty()) EmptyList(file, "colorSchemes", "colour scheme", issues);
}

void CheckConfig(const CollectionConfig& config, const std::string& file, Engine::ContentIssues& issues) {
    if (config.skinItemConfigs.empty()) EmptyList(file, "skinItemConfigs", "skin on every page", issues);
    for (std::size_t i = 0; i < config.skinItemConfigs.size(); ++i) {
        const int weight = config.skinItemConfigs[i].weight;
        // Unlike prices, where 0 passes, a weight of 0 is a fault.
        if (weight <= 0)
            Engine::AddUnique(issues, {file, "skinItemConfigs[" + std::to_string(i) + "].weight",
                                       "a skin's weight must be positive, got " + std::to_string(weight)});
    }
    if (config.skinPrices.empty()) EmptyList(file, "skinPrices", "price", issues);
    NonNegative(config.skinPrices, file, "skinPrices", issues);
}

void CheckConfig(const UpgradesConfig& config, const std::string& file, Engine::ContentIssues& issues) {
    // Neither an empty upgrade list nor an upgrade without prices is a fault. A negative first
    // price of the second upgrade is reported at "upgrades[1].upgradePrices[0]".
    for (std::size_t i = 0; i < config.upgrades.size(); ++i)
        NonNegative(config.upgrades[i].upgradePrices, file,
                    "upgrades[" + std::to_string(i) + "].upgradePrices", issues);
}

void CheckConfig(const SoundConfig& config, const std::string& file, Engine::ContentIssues& issues) {
    // Goes by the enum list rather than the config's entries, since a missing entry can't be found
    // by looking at those present.
    for (Managers::SoundType type : AllSoundTypes) {
        const bool present = std::any_of(config.soundClips.begin(), config.soundClips.end(),
                                         [type](const SoundClipSettings& s) { return s.type == type; });
        if (!present)
            Engine::AddUnique(issues,
                              {file, "soundClips",
                               "no entry for the sound type \"" + std::string(SoundTypeName(type)) + "\""});
    }
    auto volume = [&](float v, const std::string& path) {
        // Written as a negated range so that NaN is reported too: both comparisons are false for
        // it, and a test for v < 0 or v > 1 would let it through.
        if (!(v >= 0 && v <= 1))
            Engine::AddUnique(issues, {file, path, "a volume is from 0 to 1, got " + std::to_string(v)});
    };
    volume(config.music.volume, "music.volume");
    for (std::size_t i = 0; i < config.soundClips.size(); ++i)
        volume(config.soundClips[i].volume, "soundClips[" + std::to_string(i) + "].volume");
    for (std::size_t i = 0; i < config.cues.size(); ++i) {
        // Must stay a reference into config.cues, because the test for repeated names compares
        // addresses.
        const SoundCue& cue = config.cues[i];
        const std::string at = "cues[" + std::to_string(i) + "]";
        if (cue.name.empty()) Engine::AddUnique(issues, {file, at + ".name", "a cue needs a name"});
        // FindCue returns the first cue of a name, so the address differs only for a later one. If
        // cues 0 and 3 are both named "punch", only cues[3] is reported.
        if (config.FindCue(cue.name) != &cue)
            Engine::AddUnique(issues, {file, at + ".name", "a second cue named \"" + cue.name + "\""});
        if (cue.clips.empty()) Engine::AddUnique(issues, {file, at + ".clips", "a cue needs at least one clip"});
        for (std::size_t c = 0; c < cue.clips.size(); ++c)
            volume(cue.clips[c].volume, at + ".clips[" + std::to_string(c) + "].volume");
    }
}

// Returns a default-built T when the file is missing or gives no value, so callers must look at
// the issues to tell that from a real config.
template <class T>
T LoadCheckedConfig(Engine::ResourceStore& store, const std::string& path, Engine::ContentIssues& issues) {
    const Engine::TypeEntry* type = store.Registry().template Find<T>();
    // An unregistered type is an error in the program, not in the content, so it throws instead of
    // adding an issue.
    if (!type) throw std::logic_error(Engine::TypeNameOf<T>() + " is not a registered config type");
    const std::string file = store.DisplayName(path);
    auto result = store.LoadConfig(*type, path);
    Engine::AddUnique(issues, result.Issues);
    if (result.Missing) {
        Engine::AddUnique(issues, {file, "", "file not found"});
        return T{};
    }
    // The rules are skipped here, or a file that failed to load would also be blamed for the empty
    // lists of a default value.
    if (!result.Value) return T{};
    // The cast holds because the value was loaded through the type entry found for T. The
    // reference points into `result`, so the return below has to copy the config out.
    const T& config = *static_cast<const T*>(result.Value.get());
    CheckConfig(config, file, issues);
    return config;
}

// The template's body is in this .cpp, so other sources can link only against the types
// instantiated here.
template CoreConfig LoadCheckedConfig<CoreConfig>(Engine::ResourceStore&, const std::string&,
                                                  Engine::ContentIssues&);
template ColorConfig LoadCheckedConfig<ColorConfig>(Engine::ResourceStore&, const std::string&,
                                                    Engine::ContentIssues&);
template CollectionConfig LoadCheckedConfig<CollectionConfig>(Engine::ResourceStore&, const std::string&,
                                                              Engine::ContentIssues&);
template UpgradesConfig LoadCheckedConfig<UpgradesConfig>(Engine::ResourceStore&, const std::string&,
                                                          Engine::ContentIssues&);
template SoundConfig LoadCheckedConfig<SoundConfig>(Engine::ResourceStore&, const std::string&,
                                                    Engine::ContentIssues&);

void RegisterConfigChecks() {
    // Makes repeated calls harmless: the check is registered once per process.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Asset checking hands the check the shown file name only; the resource path comes with the
    // match, made just before the check of the same file.
    static std::string matchedPath;
    Engine::RegisterAssetCheck(Engine::AssetCheck{
        "game config",
        [](const std::string& path, const Engine::Json& document) {
            // A document that does not match leaves the path of the last match untouched.
            if (!CheckFor(Engine::TypeRegistry::Global(), document)) return false;
            matchedPath = path;
            return true;
        },
        [](const std::string& file, const Engine::Json& document, Engine::ContentIssues& issues) {
            // Used below without a null test, which relies on the match step having accepted this
            // same document.
            const TypedCheck* check = CheckFor(Engine::TypeRegistry::Global(), document);
            // Cuts the resource path off the end of the shown name to get the store's root:
            // "assets/configs/CoreConfig.json" with the match "configs/CoreConfig.json" leaves
            // "assets/". If the two are equal nothing is left, and the current folder serves as
            // the root.
            std::string root = file;
            if (root.size() >= matchedPath.size() &&
                root.compare(root.size() - matchedPath.size(), matchedPath.size(), matchedPath) == 0)
                root.resize(root.size() - matchedPath.size());
            Engine::ResourceStore store(root.empty() ? std::filesystem::path(".")
                                                     : std::filesystem::path(root),
                                        &Engine::TypeRegistry::Global());
            store.SetLogIssues(false);
            // Gives this short-lived store the same loaders as the global one.
            store.CopyLoadersFrom(Engine::Resources::Store());
            check->Run(store, matchedPath, issues);
        },
        {}});
}

Engine::ContentIssues CheckGameConfigs(Engine::ResourceStore& store, const std::string& folder) {
    Engine::ContentIssues issues;
    namespace fs = std::filesystem;
    // Paths relative to the store's root, with forward slashes on every platform, for example
    // "configs/skins/A.json" for a file in a subfolder.
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path dir = store.Root() / folder;
    // The error-code overloads make a missing folder give no files instead of throwing, and a
    // failed step ends the walk.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back((fs::path(folder) / it->path().lexically_relative(dir)).generic_string());
    // Directory order is unspecified; sorting keeps the order of the issues the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        auto text = store.ReadText(path);
        if (!text) continue;
        // Parsed without exceptions, so one malformed file can't end the whole check.
        const Engine::Json doc = Engine::Json::parse(*text, nullptr, false);
        if (const TypedCheck* check = CheckFor(store.Registry(), doc)) check->Run(store, path, issues);
    }
    // The files the managers read unless the scene names others.
    for (const std::string& path : DefaultConfigPaths())
        if (!store.Exists(path)) Engine::AddUnique(issues, {store.DisplayName(path), "", "file not found"});
    return issues;
}

} // namespace Vellum::HyperCasualTemplate::Configs
