/*
 * Loads deliberately faulty JSON fixtures and checks that each fault is reported with its file,
 * the path inside it and the exact message, and that a faulty file yields no template. A table
 * pairs each fixture with its expected issues; Expected turns a row into a list, which is compared
 * first with a single load and later with a check of the whole folder. Further tests cover files
 * with several faults, template cycles and a missing folder. Where the tool's path is defined at
 * build time, its printed lines and exit code are checked as well.
 */
#include "DataTestSupport.h"
#include "engine/data/CheckAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace Engine::Testing {
namespace {

using ::testing::UnorderedElementsAreArray;

// One row of the fault table. Fixture and File differ when the fault lies in a nested file:
// nested_broken.json is loaded, but the first issue names wrong_type.json. Rows that leave out the
// last two values expect a single issue.
struct BrokenCase {
    const char* Fixture; // loaded, under broken/
    const char* File;    // the file the issue names (a nested one, for some)
    const char* Path;
    const char* Message;
    // A second fault, in Fixture itself (the line an including file adds for a broken nested one).
    const char* AlsoPath = nullptr;
    const char* AlsoMessage = nullptr;
};

const std::string kTarget = "a Ref<Engine::Testing::Target> field";

// Used by two tests, so a new row needs a fixture in the broken folder and also changes what the
// folder check expects. Indexes in paths count from zero, and an empty path means the fault
// concerns the file as a whole.
const BrokenCase kBrokenCases[] = {
    {"missing.json", "missing.json", "", "file not found"},
    {"invalid_json.json", "invalid_json.json", "line 4, column 1",
     "invalid JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"unknown_type.json", "unknown_type.json", "components[1].type", "unknown component type \"Test.Nope\""},
    {"unknown_field.json", "unknown_field.json", "components[0].spede",
     "unknown field \"spede\" of Test.Everything; did you mean \"speed\"?"},
    {"wrong_type.json", "wrong_type.json", "components[0].count", "expected an integer, got \"seven\""},
    {"dangling_ref.json", "dangling_ref.json", "components[2].playBtn",
     "no object at path \"Buttons/Play\" (looked up from the root object)"},
    {"wrong_component.json", "wrong_component.json", "components[0].playBtn",
     "object at path \"Buttons/Play\" has no component that fits a Ref<Engine::Testing::Target> field"},
    {"named_component_missing.json", "named_component_missing.json", "components[0].playBtn",
     "object at path \"Buttons/Play\" has no Test.BonusTarget component"},
    {"unfit_component.json", "unfit_component.json", "components[1].playBtn",
     "a Test.Everything component does not fit a Ref<Engine::Testing::Target> field"},
    {"object_ref_component.json", "object_ref_component.json", "components[0].buddy.component",
     "a reference to a scene object names no component"},
    {"bad_enum.json", "bad_enum.json", "components[0].mood",
     "expected one of \"Calm\", \"Angry\", \"Sleepy\", got \"Happy\""},
    {"bad_colour.json", "bad_colour.json", "components[0].tint",
     "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b], [r, g, b, a] or {\"r\", \"g\", \"b\", "
     "\"a\"}), got "
     "\"#12345\""},
    {"bad_element.json", "bad_element.json", "components[0].numbers[1]", "expected an integer, got 2.5"},
    {"bad_vector.json", "bad_vector.json", "components[0].words", "expected an array of string, got \"a\""},
    {"bad_quat.json", "bad_quat.json", "components[0].rot",
     "expected [x, y, z] euler degrees or an [x, y, z, w] quaternion, got [1,2]"},
    {"ghost_template.json", "ghost_template.json", "children[0].template", "no template file \"ghost.json\""},
    {"ghost_asset.json", "ghost_asset.json", "components[0].note", "no asset file \"notes/ghost.txt\""},
    {"bad_layer.json", "bad_layer.json", "layer", "a layer is 0 to 31, got 40"},
    {"unknown_key.json", "unknown_key.json", "Y.colour", "unknown key \"colour\""},
    {"escaping_ref.json", "escaping_ref.json", "components[0].buddy",
     "object path \"../Other\" climbs above the root object (looked up from the root object, which holds the "
     "reference)"},
    {"escaping_template.json", "escaping_template.json", "children[0].template",
     "template path \"../good/button.json\" does not stay inside the asset folder"},
    {"ambiguous_ref.json", "ambiguous_ref.json", "components[0].buddy",
     "object path \"Twin\" is ambiguous: more than one object is named \"Twin\" (looked up from the root "
     "object)"},
    {"prefab_cycle.json", "prefab_cycle.json", "components[0].prefab",
     "template cycle: prefab_cycle.json -> prefab_cycle.json"},
    {"nested_broken.json", "wrong_type.json", "components[0].count", "expected an integer, got \"seven\"",
     "children[0].template", "nested template \"wrong_type.json\" failed"},
    {"scene_as_template.json", "scene_as_template.json", "children[0].template",
     "\"a_scene.json\" is a scene file, not a template"},
    {"bad_override.json", "bad_override.json", "children[0].overrides[0].component",
     "object at path \"Label\" has no Test.LobbyScreen component"},
    {"override_without_template.json", "override_without_template.json", "overrides",
     "overrides apply to template instances only (objects with \"template\")"},
    {"scene_bad_root_ref.json", "scene_bad_root_ref.json", "A.components[0].buddy",
     "no object at path \"B/C\" (looked up from the scene's roots)"},
    {"config_bad.json", "config_bad.json", "", "this is a config file, not a template or scene"},
};

class TemplateValidation : public DataTest {
protected:
    std::filesystem::path Dir() const { return FixturesDir() / "broken"; }
    // Puts the nested file's issue before the including file's, which matters because EachFault
    // compares the list in order. For nested_broken.json the result is the "count" fault in
    // wrong_type.json, then "children[0].template" in nested_broken.json.
    ContentIssues Expected(const BrokenCase& c) const {
        ContentIssues out{{(Dir() / c.File).generic_string(), c.Path, c.Message}};
        if (c.AlsoPath) out.push_back({(Dir() / c.Fixture).generic_string(), c.AlsoPath, c.AlsoMessage});
        return out;
    }
};

TEST_F(TemplateValidation, EachFaultIsReportedOnceNamingFileAndPathAndNothingIsBuilt) {
    for (const BrokenCase& c : kBrokenCases) {
        // Adds the fixture name to any failure in this pass, since all rows share the same
        // assertions.
        SCOPED_TRACE(c.Fixture);
        // A new store for each row keeps files loaded for one row from influencing the next;
        // wrong_type.json, for one, is used by two rows.
        ResourceStore store(Dir());
        store.SetLogIssues(false);
        ContentIssues issues;
        auto tpl = store.LoadTemplate(c.Fixture, &issues);
        EXPECT_EQ(tpl, nullptr);
        // Compares the complete list, so an extra, repeated or reordered issue fails just as a
        // missing one does.
        EXPECT_EQ(issues, Expected(c));
    }
}

TEST_F(TemplateValidation, EveryFaultOfAFileIsReportedNotOnlyTheFirst) {
    ResourceStore store(Dir());
    store.SetLogIssues(false);
    ContentIssues issues;
    EXPECT_EQ(store.LoadTemplate("many_faults.json", &issues), nullptr);
    const std::string file = (Dir() / "many_faults.json").generic_string();
    // The order is left open but the number is not: these five faults must each appear once. They
    // span the root, two components and a child, so the reader has to carry on after a failed
    // part.
    EXPECT_THAT(issues,
                UnorderedElementsAreArray(ContentIssues{
                    {file, "layer", "a layer is 0 to 31, got -1"},
                    {file, "components[0].count", "expected an integer, got 1.5"},
                    {file, "components[0].flag", "expected true or false, got \"yes\""},
                    {file, "components[1].type", "unknown component type \"Test.Gone\""},
                    {file, "children[0].name", "expected a name (a non-empty string without '/'), got \"\""},
                }));
}

TEST_F(TemplateValidation, TemplateCyclesAreCaughtDirectAndIndirect) {
    const auto dir = FixturesDir() / "cycle";
    ResourceStore store(dir);
    store.SetLogIssues(false);
    const std::string a = (dir / "a.json").generic_string(), b = (dir / "b.json").generic_string(),
                      self = (dir / "self.json").generic_string();
    ContentIssues issues;
    EXPECT_EQ(store.LoadTemplate("a.json", &issues), nullptr);
    // Loading a leads to b, which asks for a again. The cycle is therefore reported in b, where
    // the loop closes, and a gets the follow-up line about its failed nested template.
    EXPECT_EQ(issues,
              (ContentIssues{{b, "children[0].template", "template cycle: a.json -> b.json -> a.json"},
                             {a, "children[0].template", "nested template \"b.json\" failed"}}));
    // The list is reused, so the issues of the first load are removed before the exact comparison
    // below.
    issues.clear();
    EXPECT_EQ(store.LoadTemplate("self.json", &issues), nullptr);
    // There is one issue here and no follow-up line, because the file that closes the loop is also
    // the one being loaded. The path starts with "Inner/" since the template sits below a child
    // object of that name.
    EXPECT_EQ(issues, (ContentIssues{
                          {self, "Inner/children[0].template", "template cycle: self.json -> self.json"}}));
}

TEST_F(TemplateValidation, InstantiateByPathOfABrokenFileBuildsNothing) {
    Resources::SetRoot(Dir());
    // There may be no active scene, which counts as zero roots. Taking the same measure afterwards
    // also notices a scene that came into being with a root in it.
    const auto before = SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->RootCount() : 0u;
    ContentIssues issues;
    EXPECT_EQ(Instantiate("dangling_ref.json", nullptr, &issues), nullptr);
    EXPECT_EQ(issues.size(), 1u);
    const auto after = SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->RootCount() : 0u;
    EXPECT_EQ(after, before);
}

TEST_F(TemplateValidation, CheckAssetsReportsEveryBrokenFileOnceAndPassesGoodOnes) {
    EXPECT_EQ(CheckAssets(FixturesDir() / "good"), ContentIssues{});

    ContentIssues expected;
    for (const BrokenCase& c : kBrokenCases) {
        // Made a std::string so that == compares characters; on two const char pointers it would
        // compare addresses.
        const std::string fixture = c.Fixture;
        if (fixture == "missing.json" || fixture == "config_bad.json")
            continue; // not a file / checked as a config
        // The same fault can come from two rows: wrong_type.json has its own row and is also the
        // nested file of nested_broken.json. The folder check reports it once, so it must be
        // merged here.
        AddUnique(expected, Expected(c));
    }
    const std::string dir = Dir().generic_string();
    // The table expects "this is a config file" when this file is loaded as a template. The folder
    // check reads it as a config instead and reaches the bad value of "rounds".
    AddUnique(expected, {dir + "/config_bad.json", "rounds", "expected an integer, got \"many\""});
    AddUnique(expected,
              {dir + "/config_unknown.json", "config", "unknown config type \"Test.NoSuchConfig\""});
    AddUnique(expected, {dir + "/shape.json", "",
                         "not a template, scene or config file (no \"name\", \"components\", \"children\", "
                         "\"template\", \"scene\" or \"config\")"});
    // These issues are taken from a real load rather than written out again. Their wording is
    // pinned by EveryFaultOfAFile; here it matters that the folder check reports the same ones.
    ResourceStore manyFaults(Dir());
    manyFaults.SetLogIssues(false);
    ContentIssues many;
    manyFaults.LoadTemplate("many_faults.json", &many);
    AddUnique(expected, many);

    EXPECT_THAT(CheckAssets(Dir()), UnorderedElementsAreArray(expected));
}

TEST_F(TemplateValidation, CheckAssetsNamesAMissingFolder) {
    const auto dir = FixturesDir() / "no_such_folder";
    EXPECT_EQ(CheckAssets(dir), (ContentIssues{{dir.generic_string(), "", "no such folder"}}));
}

#ifdef QB_CHECK_ASSETS_EXE
// Exit is -1 when the tool could not be started or did not end normally; otherwise it is the
// tool's own exit code.
struct ToolRun {
    int Exit;
    std::string Output;
};
ToolRun RunTool(const std::filesystem::path& dir) {
    // The command goes through the shell, so the quotes keep a folder name with spaces in one
    // piece. Error output is discarded, which leaves Output with standard output alone.
    const std::string command = std::string(QB_CHECK_ASSETS_EXE) + " '" + dir.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    // fgets stores at most 255 characters and a terminator, so a longer line arrives in several
    // pieces that are joined in output.
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    // pclose returns a wait status, not the exit code, so the code must be extracted with the
    // macros below. A tool ended by a signal has no exit code and gives -1.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CheckAssetsTool, PrintsOneLinePerFaultAndExitsOneOnAny) {
    const auto clean = RunTool(FixturesDir() / "tool_ok");
    EXPECT_EQ(clean.Exit, 0);
    EXPECT_EQ(clean.Output, "");

    const auto dir = FixturesDir() / "cycle";
    const auto broken = RunTool(dir);
    EXPECT_EQ(broken.Exit, 1);
    // The tool's lines come in the order a, b, self, whereas loading a.json through a store lists
    // b's issue before a's. The text is compared whole, so order and line ends count.
    EXPECT_EQ(broken.Output, (dir / "a.json").generic_string() +
                                 ": children[0].template: nested template \"b.json\" failed\n" +
                                 (dir / "b.json").generic_string() +
                                 ": children[0].template: template cycle: a.json -> b.json -> a.json\n" +
                                 (dir / "self.json").generic_string() +
                                 ": Inner/children[0].template: template cycle: self.json -> self.json\n");
}
#endif

} // namespace
} // namespace Engine::Testing
