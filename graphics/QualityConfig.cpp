/*
 * Reads the table of graphics settings per quality level from JSON and checks it strictly. Load
 * fetches the text, FromJson parses it, and CheckTable validates and fills in one pass, adding
 * each problem to the caller's issue list. The same CheckTable serves the asset check, so content
 * is judged by the rules that loading applies. Defaults builds a full table in code, and Find
 * looks a level up by its name.
 */
#include "graphics/QualityConfig.h"

#include "engine/data/CheckAssets.h"
#include "engine/data/Resources.h"

#include <nlohmann/json.hpp>

namespace Vellum::GameGraphics {

namespace {
using Json = nlohmann::json;

// Matches the exact, case-sensitive name and leaves out unchanged when it returns false, so a bad
// value does not disturb the setting's starting value.
template <class E>
bool ReadEnum(const Json& value, const std::initializer_list<std::pair<const char*, E>>& names, E& out) {
    if (!value.is_string()) return false;
    for (const auto& [name, v] : names)
        if (value.get<std::string>() == name) {
            out = v;
            return true;
        }
    return false;
}

std::string Allowed(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names)
        out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Goes on after a bad field or level, so that one run can report several problems; it returns
// early just where there is no table to walk. It may leave config partly filled, so FromJson
// judges the result by the issues added.
void CheckTable(const Json& doc, const std::string& file, Engine::ContentIssues& issues,
                QualityConfig& config) {
    if (!doc.is_object() || !doc.contains("qualitySettingsDict")) {
        issues.push_back({file, "", "expected an object with \"qualitySettingsDict\""});
        return;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "qualitySettingsDict") issues.push_back({file, key, "unknown field \"" + key + "\""});
    // The contains test above matters here: operator[] on a const Json must not be given a key
    // that is absent.
    const Json& table = doc["qualitySettingsDict"];
    if (!table.is_object()) {
        issues.push_back({file, "qualitySettingsDict", "expected an object of levels"});
        return;
    }
    for (const auto& [level, entry] : table.items()) {
        const std::string path = "qualitySettingsDict." + level;
        if (level != "Low" && level != "Medium" && level != "High" && level != "Ultra") {
            issues.push_back(
                {file, path, "unknown quality level \"" + level + "\" (Low, Medium, High, Ultra)"});
            continue;
        }
        if (!entry.is_object()) {
            issues.push_back({file, path, "expected an object of settings"});
            continue;
        }
        // A setting that the entry leaves out keeps the value QualityData starts with and is not
        // reported.
        QualityData data;
        for (const auto& [field, v] : entry.items()) {
            const std::string fpath = path + "." + field;
            bool ok = true;
            if (field == "GeneralDownsample")
                ok = ReadEnum(v,
                              {{"Native", GeneralDownsample::Native},
                               {"Downsample2x2", GeneralDownsample::Downsample2x2},
                               {"Downsample4x4", GeneralDownsample::Downsample4x4}},
                              data.GeneralDownsample);
            else if (field == "GeneralAntiAliasing")
                ok = ReadEnum(v,
                              {{"None", AntiAliasing::None},
                               {"Multisampling2x", AntiAliasing::Multisampling2x},
                               {"Multisampling4x", AntiAliasing::Multisampling4x},
                               {"Multisampling8x", AntiAliasing::Multisampling8x}},
                              data.GeneralAntiAliasing);
            else if (field == "GeneralTargetFps")
                ok = ReadEnum(v, {{"Fps30", TargetFps::Fps30}, {"Fps60", TargetFps::Fps60}},
                              data.GeneralTargetFps);
            else if (field == "PostProcessEnabled") {
                ok = v.is_boolean();
                if (ok) data.PostProcessEnabled = v.get<bool>();
            } else {
                issues.push_back({file, fpath, "unknown field \"" + field + "\""});
                continue;
            }
            if (!ok) {
                // Unknown fields have left the loop body by now, so the last case is
                // PostProcessEnabled. A GeneralTargetFps of "Fps45" gives: expected one of Fps30,
                // Fps60, got "Fps45".
                const std::string allowed =
                    field == "GeneralDownsample" ? Allowed({"Native", "Downsample2x2", "Downsample4x4"})
                    : field == "GeneralAntiAliasing"
                        ? Allowed({"None", "Multisampling2x", "Multisampling4x", "Multisampling8x"})
                    : field == "GeneralTargetFps" ? Allowed({"Fps30", "Fps60"})
                                                  : std::string("true, false");
                issues.push_back({file, fpath, "expected one of " + allowed + ", got " + v.dump()});
            }
        }
        // Stored even when a field was bad, so the level is not also reported as missing below. An
        // entry that is no object was skipped above and does get both issues.
        config.qualitySettingsDict[level] = data;
    }
    for (const char* level : {"Low", "Medium", "High", "Ultra"})
        if (!config.qualitySettingsDict.count(level))
            issues.push_back(
                {file, "qualitySettingsDict", "no entry for the level \"" + std::string(level) + "\""});
}
} // namespace

std::string_view QualityName(Quality quality) {
    switch (quality) {
    case Quality::Low:
        return "Low";
    case Quality::Medium:
        return "Medium";
    case Quality::High:
        return "High";
    case Quality::Ultra:
        return "Ultra";
    }
    return "Low";
}

std::string_view TargetFpsName(TargetFps fps) {
    return fps == TargetFps::Fps60 ? "Fps60" : "Fps30";
}

std::optional<QualityConfig> QualityConfig::FromJson(std::string_view text, const std::string& file,
                                                     Engine::ContentIssues& issues) {
    // The list may already hold issues from earlier checks, so success is judged by growth, not by
    // emptiness.
    const std::size_t before = issues.size();
    // With exceptions off, a syntax error yields a discarded value instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        issues.push_back({file, "", "invalid JSON"});
        return std::nullopt;
    }
    QualityConfig config;
    CheckTable(doc, file, issues, config);
    // One issue is enough to reject the whole table, even when the other levels are valid.
    if (issues.size() != before) return std::nullopt;
    return config;
}

std::optional<QualityConfig> QualityConfig::Load(std::string_view path, Engine::ContentIssues& issues) {
    auto text = Engine::Resources::ReadText(path);
    if (!text) {
        issues.push_back({std::string(path), "", "file not found"});
        return std::nullopt;
    }
    // Issues in the content name the path under the resource root; a missing file is named by the
    // path as given.
    return FromJson(*text, (Engine::Resources::Root() / path).string(), issues);
}

QualityConfig QualityConfig::Defaults() {
    QualityConfig c;
    // The values are downsample, anti-aliasing, target rate and post-processing, in that order.
    c.qualitySettingsDict["Low"] = {GeneralDownsample::Downsample2x2, AntiAliasing::None, TargetFps::Fps30,
                                    false};
    c.qualitySettingsDict["Medium"] = {GeneralDownsample::Downsample2x2, AntiAliasing::None, TargetFps::Fps30,
                                       true};
    c.qualitySettingsDict["High"] = {GeneralDownsample::Native, AntiAliasing::Multisampling2x,
                                     TargetFps::Fps60, true};
    c.qualitySettingsDict["Ultra"] = {GeneralDownsample::Native, AntiAliasing::Multisampling4x,
                                      TargetFps::Fps60, true};
    return c;
}

// The pointer leads into this config's own table, so it must not outlive the config; nullptr means
// the level has no entry.
QualityData* QualityConfig::Find(Quality quality) {
    auto it = qualitySettingsDict.find(std::string(QualityName(quality)));
    return it == qualitySettingsDict.end() ? nullptr : &it->second;
}

void QualityConfig::RegisterAssetCheck() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::RegisterAssetCheck(
        Engine::AssetCheck{"quality table",
                           [](const std::string&, const Json& document) {
                               // Recognises a quality table by its key, whatever the file is
                               // called.
                               return document.is_object() && document.contains("qualitySettingsDict");
                           },
                           [](const std::string& file, const Json& document, Engine::ContentIssues& issues) {
                               // Filled and thrown away: the check wants just the issues.
                               QualityConfig config;
                               CheckTable(document, file, issues, config);
                           },
                           {}});
}

} // namespace Vellum::GameGraphics
