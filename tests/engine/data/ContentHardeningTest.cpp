/*
 * Feeds malformed, oversized and deeply nested content to the template loader and checks that each
 * ends in precise, one-line faults and not in a crash or an endless load. Each case writes its
 * JSON through a Files object into a fresh temporary folder, loads it through a store rooted
 * there, and compares file, path and message of the issues. Later tests use the same route for
 * valid content: overrides on nested templates, relative references, clones, load time for large
 * crowds and spelling suggestions.
 */
#include "DataTestSupport.h"
#include "engine/data/ContentLimits.h"
#include "engine/data/Suggest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

// Processor time used by the calling thread, in milliseconds; time spent waiting or in other
// threads does not count. 2 s and 500,000 ns give 2000.5. Only differences between two calls mean
// anything.
double ThreadMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Content files written for one test into a fresh folder, read through a store rooted there.
class Files {
public:
    Files() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and its changed text is the folder's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "qb-content-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        _dir = pattern;
        _store = std::make_unique<ResourceStore>(_dir);
        // The faults in these tests are intended and are read from the issue list, so the log
        // stays quiet.
        _store->SetLogIssues(false);
    }
    ~Files() {
        // The store goes first, so nothing is left that refers to the folder when it is deleted.
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        _store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    void Write(const std::string& path, const std::string& text) {
        // Parent folders are made as needed, so a path may contain subfolders.
        std::filesystem::create_directories((_dir / path).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before any load. Binary mode keeps the bytes as given.
        std::ofstream(_dir / path, std::ios::binary) << text;
    }
    // The full name with forward slashes, in the form that the issues carry, so tests can compare
    // it directly.
    std::string Name(const std::string& path) const { return (_dir / path).generic_string(); }
    ResourceStore& Store() { return *_store; }
    std::shared_ptr<const Template> Load(const std::string& path, ContentIssues& issues) {
        return _store->LoadTemplate(path, &issues);
    }

private:
    std::filesystem::path _dir;
    std::unique_ptr<ResourceStore> _store;
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// An object nested `levels` deep through "children".
std::string DeepChildren(int levels) {
    // DeepChildren(1) gives {"children":[{}]}, so there is one object more than levels, counting
    // the root. Every level adds two JSON levels, an object and an array, which lets a test reach
    // either the object limit or the JSON limit by its choice of depth.
    return Repeat("{\"children\":[", levels) + "{}" + Repeat("]}", levels);
}

// One input with the single fault it must cause. For a Partial case only the message is compared,
// so its Path is not checked.
struct FaultCase {
    const char* Name;
    std::string Text;    // main.json
    std::string Path;    // of the one fault expected in main.json
    std::string Message; // its message, or a part of it when Partial
    bool Partial = false;
};

// A piece of JSON without braces: each text that uses it opens the object before it and closes the
// object after it.
const std::string kEverything = R"("type": "Test.Everything")";

// Every text must contain exactly one fault, because the test demands one issue per case. Expected
// paths name an object by its names from the root, joined with slashes, and fall back to
// children[i] where a name is missing or shared by siblings. The part after the last object is the
// key within it.
std::vector<FaultCase> FaultCases() {
    return {
        {"number beyond a double", R"({"name": "A", "layer": 1e400})", "layer",
         "invalid JSON: number overflow parsing '1e400'"},
        {"number beyond a double in an array",
         R"({"components": [{)" + kEverything + R"(, "fields": {"numbers": [1, -2e999]}}]})",
         "components[0].fields.numbers[1]", "invalid JSON: number overflow parsing '-2e999'"},
        {"duplicate key", R"({"name": "A", "layer": 1, "name": "B"})", "name",
         "invalid JSON: duplicate key \"name\""},
        {"duplicate key deep inside",
         R"({"children": [{"name": "x"}, {"transform": {"scale": [1,1,1], "scale": [2,2,2]}}]})",
         "children[1].transform.scale", "invalid JSON: duplicate key \"scale\""},
        {"children nested 5,000 deep", DeepChildren(5000), "",
         "invalid JSON: values nest deeper than " + std::to_string(ContentLimits::kMaxJsonDepth) + " levels",
         true},
        {"a value nested 100,000 deep",
         R"({"components": [{)" + kEverything + R"(, "fields": {"label": )" + Repeat("[", 100000) +
             Repeat("]", 100000) + "}}]}",
         "", "invalid JSON: values nest deeper than", true},
        {"objects nested deeper than the object limit", DeepChildren(ContentLimits::kMaxObjectDepth + 1), "",
         "objects nest deeper than " + std::to_string(ContentLimits::kMaxObjectDepth) + " levels", true},
        {"0-255 colour", R"({"components": [{)" + kEverything + R"(, "fields": {"tint": [255, 128, 0]}}]})",
         "components[0].tint",
         "colour channels are 0 to 1, got [255,128,0] (for 0-255 channels write \"#FF8000\")"},
        {"colour object out of range",
         R"({"components": [{)" + kEverything + R"(, "fields": {"tint": {"r": 1, "g": 0.5, "b": -0.25}}}]})",
         "components[0].tint", "colour channels are 0 to 1, got {\"b\":-0.25,\"g\":0.5,\"r\":1}"},
        {"misspelt type", R"({"components": [{"type": "Test.Targt"}]})", "components[0].type",
         "unknown component type \"Test.Targt\"; did you mean \"Test.Target\"?"},
        {"misspelt short type", R"({"components": [{"type": "Everythin"}]})", "components[0].type",
         "unknown component type \"Everythin\"; did you mean \"Everything\"?"},
        {"misspelt field", R"({"components": [{)" + kEverything + R"(, "fields": {"spede": 1}}]})",
         "components[0].spede", "unknown field \"spede\" of Test.Everything; did you mean \"speed\"?"},
        {"misspelt key", R"({"nmae": "A"})", "nmae", "unknown key \"nmae\"; did you mean \"name\"?"},
        {"misspelt enum value", R"({"components": [{)" + kEverything + R"(, "fields": {"mood": "Angy"}}]})",
         "components[0].mood",
         "expected one of \"Calm\", \"Angry\", \"Sleepy\", got \"Angy\"; did you mean \"Angry\"?"},
        {"nothing close", R"({"components": [{"type": "Zebra.Stripes"}]})", "components[0].type",
         "unknown component type \"Zebra.Stripes\""},
        {"misspelt object in a path",
         R"({"children": [{"name": "Buttons", "children": [{"name": "Play"}]}],
             "components": [{)" +
             kEverything + R"(, "fields": {"buddy": {"ref": "Buttons/Pley"}}}]})",
         "components[0].buddy",
         "no object at path \"Buttons/Pley\" (looked up from the root object); did you mean "
         "\"Buttons/Play\"?"},
        {"fault deep in a hierarchy is named by object path",
         R"({"name": "Fighter", "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [
              {"name": "Chest", "components": [{)" +
             kEverything + R"(, "fields": {"count": "x"}}]}]}]}]})",
         "Hips/Spine/Chest.components[0].count", "expected an integer, got \"x\""},
        {"unnamed or twin siblings are named by index",
         R"({"children": [{"name": "Twin"}, {"name": "Twin", "children": [{}, {"layer": 99}]}]})",
         "children[1]/children[1].layer", "a layer is 0 to 31, got 99"},
        {"relative path climbing above the root",
         R"({"components": [{)" + kEverything + R"(, "fields": {"buddy": {"ref": "../Other"}}}]})",
         "components[0].buddy",
         "object path \"../Other\" climbs above the root object (looked up from the root object, which holds "
         "the "
         "reference)"},
        {"relative path names where it was looked up from",
         R"({"children": [{"name": "Hips", "children": [{"name": "Spine", "components": [{)" + kEverything +
             R"(, "fields": {"buddy": {"ref": "../Pelvis"}}}]}]}]})",
         "Hips/Spine.components[0].buddy",
         "no object at path \"../Pelvis\" (looked up from \"Hips/Spine\", which holds the reference)"},
    };
}

TEST(ContentFaults, EachRefusedInputIsOneFaultNamingFileAndPath) {
    // This test has no DataTest fixture, so it registers the Test types itself; without them the
    // type names in the texts would be unknown and cause other faults.
    RegisterTestTypes();
    for (const FaultCase& c : FaultCases()) {
        SCOPED_TRACE(c.Name);
        // A new folder and store for each case, so nothing cached from the last main.json can
        // answer for this one.
        Files files;
        files.Write("main.json", c.Text);
        ContentIssues issues;
        EXPECT_EQ(files.Load("main.json", issues), nullptr);
        // An ASSERT because the lines below index issues[0]. It leaves the whole test, so the
        // cases after a failing one are not run.
        ASSERT_EQ(issues.size(), 1u) << ToString(issues);
        EXPECT_EQ(issues[0].File, files.Name("main.json"));
        if (c.Partial) {
            EXPECT_THAT(issues[0].Message, HasSubstr(c.Message));
        } else {
            EXPECT_EQ(issues[0].Path, c.Path);
            EXPECT_EQ(issues[0].Message, c.Message);
        }
        // Whatever the input, a fault prints as one line.
        EXPECT_EQ(issues[0].ToString().find('\n'), std::string::npos);
    }
}

TEST(ContentFaults, EchoedTextCannotForgeALine) {
    RegisterTestTypes();
    struct Case {
        const char* Name;
        std::string Text;
    };
    // The backslash sequences are doubled where they are meant for the JSON parser, which turns
    // them into real line breaks and escape characters. The loader thus holds raw control
    // characters when it builds its message.
    const Case cases[] = {
        {"key", "{\"name\": \"A\", \"x\\nmain.json: forged\": 1}"},
        {"field", "{\"components\": [{" + kEverything + ", \"fields\": {\"a\\r\\nb\": 1}}]}"},
        {"type", "{\"components\": [{\"type\": \"T\\u001b[31m\\nX\"}]}"},
        {"reference path",
         "{\"components\": [{" + kEverything + ", \"fields\": {\"buddy\": {\"ref\": \"a\\nb\"}}}]}"},
        {"object name in a path", "{\"children\": [{\"name\": \"L1\\nL2\", \"layer\": 40}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Files files;
        files.Write("main.json", c.Text);
        ContentIssues issues;
        EXPECT_EQ(files.Load("main.json", issues), nullptr);
        ASSERT_FALSE(issues.empty());
        // The number of faults does not matter here; each printed line must be free of control
        // characters and start with the real file name.
        for (const auto& issue : issues) {
            const std::string line = issue.ToString();
            EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
            // rfind with start position 0 can only match at the beginning, which makes it a
            // starts-with test.
            EXPECT_EQ(line.rfind(files.Name("main.json") + ": ", 0), 0u) << line;
        }
    }
    // Newline and tab get their short forms, and the other control characters a two-digit hex
    // code.
    EXPECT_EQ(EscapeControl("a\nb\tc\x01\x7f"), "a\\nb\\tc\\x01\\x7f");
    // Quote also puts a backslash before inner quotes, so the end of the quoted text stays clear.
    EXPECT_EQ(Detail::Quote("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
}

TEST(ContentFaults, DescribingAHugeOrDeepValueIsShortAndSafe) {
    Json deep = Json::array();
    // Each turn moves the value built so far into a new array; copying it would repeat the whole
    // nest 100,000 times.
    for (int i = 0; i < 100000; ++i)
        deep = Json::array({std::move(deep)});
    // Both a very deep and a very long value are cut to 40 characters, while the short one below
    // is printed whole.
    EXPECT_EQ(Detail::DescribeJson(deep).size(), 40u);
    EXPECT_EQ(Detail::DescribeJson(Json(std::string(1 << 20, 'x'))).size(), 40u);
    EXPECT_EQ(Detail::DescribeJson(Json::parse(R"([1,"a",{"k":null}])")), R"([1,"a",{"k":null}])");
    // A cut through a multi-byte character does not throw.
    EXPECT_NO_THROW(Detail::DescribeJson(Json(std::string(39, 'x') + "\xc3\xa9\xc3\xa9")));
}

TEST(ContentFaults, AFileOverTheSizeLimitIsRefusedUnread) {
    RegisterTestTypes();
    Files files;
    // The filler alone is as large as the limit, so the JSON around it takes the file over.
    files.Write("big.json",
                "{\"name\": \"A\", \"tag\": \"" + std::string(ContentLimits::kMaxFileBytes, 'x') + "\"}");
    ContentIssues issues;
    EXPECT_EQ(files.Load("big.json", issues), nullptr);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].File, files.Name("big.json"));
    EXPECT_EQ(issues[0].Path, "");
    // 8388608 is 8 * 1024 * 1024. The number is written out, so changing the limit also means
    // changing this line.
    EXPECT_THAT(issues[0].Message, HasSubstr("a content file may have at most 8388608"));
    // The same limit holds for text parsed directly (configs, the asset check).
    std::string position, reason;
    // One byte over the limit. Here there is no file, and the refusal arrives through the reason
    // text.
    EXPECT_FALSE(Detail::ParseJson(std::string(ContentLimits::kMaxFileBytes + 1, ' '), position, reason));
    EXPECT_THAT(reason, HasSubstr("at most"));
}

TEST(ContentFaults, InstancingThatWouldCreateTooMuchStopsAtTheLimit) {
    RegisterTestTypes();
    // Eight templates, each instancing the next ten times: 10^8 objects unless capped.
    Files files;
    // Writes t0 to t7. The level < 7 condition leaves t7 without children, which ends the chain.
    for (int level = 0; level < 8; ++level) {
        std::string children;
        for (int i = 0; i < 10 && level < 7; ++i)
            children += std::string(i ? "," : "") + "{\"template\": \"t" + std::to_string(level + 1) +
                        ".json\", \"name\": \"c" + std::to_string(i) + "\"}";
        files.Write("t" + std::to_string(level) + ".json",
                    "{\"name\": \"L" + std::to_string(level) + "\", \"children\": [" + children + "]}");
    }
    const auto started = std::chrono::steady_clock::now();
    ContentIssues issues;
    EXPECT_EQ(files.Load("t0.json", issues), nullptr);
    // A wide margin: it tells a load that stops at the limit from one that tries to build
    // everything, without depending on the speed of the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // t3 holds 11,111 objects; t2 would hold 111,111: refused at its tenth instance, and each
    // including point above says so once.
    ASSERT_EQ(issues.size(), 21u) << ToString(issues);
    // Counting up from t7, the files hold 1, 11, 111, 1,111 and 11,111 objects. With nine
    // instances t2 stands at 1 + 9 * 11,111 = 100,000, exactly the limit, so the tenth, c9, is the
    // first one refused.
    EXPECT_EQ(issues[0],
              (ContentIssue{files.Name("t2.json"), "c9.template",
                            "nested template \"t3.json\" would make this file create more than 100000 "
                            "objects and components"}));
    // After the one fault in t2 come ten from t1, one for each instance of t2, and then ten from
    // t0: 1 + 10 + 10 = 21.
    for (std::size_t i = 1; i < issues.size(); ++i) {
        EXPECT_EQ(issues[i].File, files.Name(i <= 10 ? "t1.json" : "t0.json"));
        EXPECT_EQ(issues[i].Message,
                  i <= 10 ? "nested template \"t2.json\" failed" : "nested template \"t1.json\" failed");
    }
    issues.clear();
    auto t3 = files.Load("t3.json", issues);
    ASSERT_NE(t3, nullptr) << ToString(issues);
    // The count includes the root: 1 + 10 + 100 + 1,000 + 10,000.
    EXPECT_EQ(t3->Created(), 11111u);
}

TEST(ContentFaults, TemplatesNestedTooManyFilesDeepAreRefused) {
    RegisterTestTypes();
    Files files;
    // With a limit of 16 this writes n0 to n17, two files more than may be nested, and the last is
    // a plain leaf.
    const int count = ContentLimits::kMaxTemplateNesting + 2;
    for (int i = 0; i < count; ++i)
        files.Write("n" + std::to_string(i) + ".json",
                    i + 1 < count
                        ? "{\"children\": [{\"template\": \"n" + std::to_string(i + 1) + ".json\"}]}"
                        : "{\"name\": \"Leaf\"}");
    ContentIssues issues;
    EXPECT_EQ(files.Load("n0.json", issues), nullptr);
    // n0 to n15 are the sixteen files allowed. The fault lies with n15, because it is the one that
    // includes a seventeenth.
    const std::string last = "n" + std::to_string(ContentLimits::kMaxTemplateNesting - 1) + ".json";
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(issues[0].File, files.Name(last));
    EXPECT_THAT(issues[0].Message, HasSubstr("templates nest more than 16 files deep"));
    // Each file above names the one it includes, nothing more.
    EXPECT_EQ(issues.size(), static_cast<std::size_t>(ContentLimits::kMaxTemplateNesting))
        << ToString(issues);
}

// Every file as deep as it may be, sixteen files inside one another: reading goes deep on
// the stack before the combined depth is known, and must end in a fault, not an overflow.
TEST(ContentFaults, TheDeepestNestingOfDeepFilesEndsInAFault) {
    RegisterTestTypes();
    Files files;
    // One level under the limit, so each file is acceptable on its own and only the combination is
    // too deep.
    const int levels = ContentLimits::kMaxObjectDepth - 1;
    const int count = ContentLimits::kMaxTemplateNesting;
    for (int i = 0; i < count; ++i) {
        // The innermost object of each file instances the next file, so the depths add up; the
        // last file ends in an empty object.
        const std::string leaf =
            i + 1 < count ? "{\"template\": \"d" + std::to_string(i + 1) + ".json\"}" : "{}";
        files.Write("d" + std::to_string(i) + ".json",
                    Repeat("{\"children\":[", levels) + leaf + Repeat("]}", levels));
    }
    ContentIssues issues;
    EXPECT_EQ(files.Load("d0.json", issues), nullptr);
    ASSERT_FALSE(issues.empty());
    // Depth is known from the inside out. d15 alone is fine at 99 levels; d14 puts it at the
    // bottom of its own 99, which makes 198, so d14 is the first file refused.
    EXPECT_EQ(issues[0].File, files.Name("d" + std::to_string(count - 2) + ".json"));
    EXPECT_THAT(issues[0].Message, HasSubstr("would make objects nest deeper than 100 levels"));
    issues.clear();
    auto leaf = files.Load("d" + std::to_string(count - 1) + ".json", issues);
    ASSERT_NE(leaf, nullptr) << ToString(issues);
    // Depth counts the levels below the root object, so a root without children would have depth
    // 0.
    EXPECT_EQ(leaf->Depth(), levels);
}

TEST(NestedTemplateFaults, ABrokenNestedTemplateIsOneLineAtTheIncludingPointAndNothingMore) {
    RegisterTestTypes();
    Files files;
    // The misspelt type is the only real mistake in the three files; everything else reported must
    // follow from it.
    files.Write("post.json", R"({"name": "Post", "components": [{"type": "Test.Targit"}]})");
    // post.json is instanced twice, once without a name of its own and once as Post2, to show how
    // each including point is named in its fault.
    files.Write("ring.json", R"({"name": "Ring", "children": [
        {"name": "Spawns", "children": [{"name": "Left"}, {"name": "Right"}]},
        {"template": "post.json"}, {"template": "post.json", "name": "Post2"}]})");
    // The overrides and references all point into the ring instance, which fails to load. They
    // cannot be resolved, but must not add faults of their own.
    files.Write("level.json", R"({"name": "Level", "children": [
        {"template": "ring.json", "overrides": [{"path": "Spawns/Left", "active": false},
                                                {"path": "Post", "component": "Test.Target", "enabled": false}]}],
        "components": [{"type": "Test.Everything", "fields": {
            "buddy": {"ref": "Ring/Spawns/Left"}, "target": {"ref": "Ring/Post2"},
            "chain": [{"ref": "Ring/Post"}, {"ref": "Ring"}]}}]})");
    ContentIssues issues;
    EXPECT_EQ(files.Load("level.json", issues), nullptr);
    // The order is from the inside out: the cause first, then each file that includes it. The
    // fault in post.json appears once although the file is used twice.
    EXPECT_EQ(issues,
              (ContentIssues{
                  {files.Name("post.json"), "components[0].type",
                   "unknown component type \"Test.Targit\"; did you mean \"Test.Target\"?"},
                  {files.Name("ring.json"), "children[1].template", "nested template \"post.json\" failed"},
                  {files.Name("ring.json"), "Post2.template", "nested template \"post.json\" failed"},
                  {files.Name("level.json"), "children[0].template", "nested template \"ring.json\" failed"},
              }))
        << ToString(issues);
}

TEST(NestedTemplateFaults, FaultsNotCausedByTheBrokenTemplateAreStillReported) {
    RegisterTestTypes();
    Files files;
    files.Write("bad.json", R"({"name": "Bad", "layer": 50})");
    // Reel is a plain misspelling of Real and has to be reported. B/Inside lies under the failed
    // instance, where nobody can tell whether it exists, so it is passed over.
    files.Write("main.json", R"({"children": [{"template": "bad.json", "name": "B"}, {"name": "Real"}],
        "components": [{"type": "Test.Everything", "fields": {"buddy": {"ref": "Reel"}, "self": {"ref": "B/Inside"}}}]})");
    ContentIssues issues;
    EXPECT_EQ(files.Load("main.json", issues), nullptr);
    EXPECT_EQ(issues,
              (ContentIssues{
                  {files.Name("bad.json"), "layer", "a layer is 0 to 31, got 50"},
                  {files.Name("main.json"), "B.template", "nested template \"bad.json\" failed"},
                  {files.Name("main.json"), "components[0].buddy",
                   "no object at path \"Reel\" (looked up from the root object); did you mean \"Real\"?"},
              }))
        << ToString(issues);
}

class Overrides : public DataTest {};

TEST_F(Overrides, SetTransformNameLayerTagAndComponentFlags) {
    Files files;
    files.Write("ring.json", R"({"name": "Ring", "children": [
        {"name": "Spawns", "children": [{"name": "Left", "transform": {"position": [-1, 0, 0], "scale": [2, 2, 2]}},
                                        {"name": "Right", "box": {"size": [3, 4]}}]},
        {"name": "Light", "components": [{"type": "Test.Target"}, {"type": "Test.BonusTarget"}]}]})");
    // Overrides are applied in order: the first renames Left to West, and the second must already
    // use the new name.
    files.Write("level.json", R"({"name": "Level", "children": [{"template": "ring.json", "overrides": [
        {"path": "Spawns/Left", "transform": {"position": [-4, 0, 1]}, "name": "West", "layer": 7, "tag": "Spawn"},
        {"path": "Spawns/West", "active": false},
        {"path": "Spawns/Right", "box": {"size": [8, 9]}},
        {"path": "Light", "component": "Test.BonusTarget", "enabled": false, "fields": {"bonus": 5}}]}]})");
    ContentIssues issues;
    auto tpl = files.Load("level.json", issues);
    ASSERT_NE(tpl, nullptr) << ToString(issues);
    GameObject* level = Instantiate(*tpl);
    ASSERT_NE(level, nullptr);
    GameObject* west = level->Find("Ring/Spawns/West");
    ASSERT_NE(west, nullptr);
    // The old name must be gone, so the override changed the object and did not add a second one.
    EXPECT_EQ(level->Find("Ring/Spawns/Left"), nullptr);
    EXPECT_EQ(west->GetTransform().LocalPosition(), glm::vec3(-4, 0, 1));
    EXPECT_EQ(west->GetTransform().LocalScale(), glm::vec3(2, 2, 2)); // not given: kept
    EXPECT_EQ(west->Layer(), 7);
    EXPECT_EQ(west->Tag(), "Spawn");
    EXPECT_FALSE(west->ActiveSelf());
    // The pointer cast gives null if the object has another kind of transform, and the ASSERT
    // below catches that before _size is read.
    auto* right = dynamic_cast<BoxTransform*>(&level->Find("Ring/Spawns/Right")->GetTransform());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->_size, glm::vec2(8, 9));
    GameObject* light = level->Find("Ring/Light");
    // Light carries two components. The override names the second one's type and must change that
    // one alone.
    auto* bonus = light->GetComponent<BonusTarget>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->Enabled());
    EXPECT_EQ(bonus->_bonus, 5);
    // The first Target-typed component is untouched.
    EXPECT_TRUE(light->Components()[0]->Enabled());
}

TEST_F(Overrides, RefusedOverrideKeysAreFaults) {
    struct Case {
        const char* Name;
        const char* Override;
        const char* Path;
        const char* Message;
    };
    // Each case is one override entry for an instance of Ring. The expected paths point into
    // level.json, where the override is written, and not into ring.json.
    const Case cases[] = {
        {"enabled without component", R"({"path": "", "enabled": false})", "children[0].overrides[0].enabled",
         "\"enabled\" in an override needs a \"component\" to apply to"},
        {"bad name", R"({"path": "", "name": "a/b"})", "children[0].overrides[0].name",
         "expected a name (a non-empty string without '/'), got \"a/b\""},
        {"children in an override", R"({"path": "", "children": []})", "children[0].overrides[0].children",
         "unknown key \"children\" in an override"},
        {"misspelt key", R"({"path": "", "actve": false})", "children[0].overrides[0].actve",
         "unknown key \"actve\" in an override; did you mean \"active\"?"},
        {"path leaving the instance", R"({"path": "..", "active": false})", "children[0].overrides[0].path",
         "object path \"..\" climbs above \"Ring\" in the instance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Files files;
        files.Write("ring.json", R"({"name": "Ring"})");
        // The override is spliced into the array, and the closing text ends the array, the child
        // object, the children array and the root.
        files.Write("level.json", std::string(R"({"children": [{"template": "ring.json", "overrides": [)") +
                                      c.Override + "]}]}");
        ContentIssues issues;
        EXPECT_EQ(files.Load("level.json", issues), nullptr);
        EXPECT_EQ(issues, (ContentIssues{{files.Name("level.json"), c.Path, c.Message}})) << ToString(issues);
    }
}

TEST_F(Overrides, AnInstanceSetsOnlyTheTransformKindPartsItGives) {
    // "box" holds one value, so a later layer replaces it; layers are applied in order.
    Files files;
    files.Write("panel.json", R"({"name": "Panel", "box": {"size": [3, 4]}})");
    // Two instances of the same template: the first gives no box and must keep the template's
    // size, while Big gives its own. The name also tells them apart in Find.
    files.Write("main.json",
                R"({"children": [{"template": "panel.json"}, {"template": "panel.json", "name": "Big",
        "box": {"size": [9, 9]}}]})");
    ContentIssues issues;
    auto tpl = files.Load("main.json", issues);
    ASSERT_NE(tpl, nullptr) << ToString(issues);
    GameObject* root = Instantiate(*tpl);
    // A reference cast throws if the transform is not a BoxTransform, so a wrong kind fails the
    // test here.
    EXPECT_EQ(dynamic_cast<BoxTransform&>(root->Find("Panel")->GetTransform())._size, glm::vec2(3, 4));
    EXPECT_EQ(dynamic_cast<BoxTransform&>(root->Find("Big")->GetTransform())._size, glm::vec2(9, 9));
}

class RelativeReferences : public DataTest {};

TEST_F(RelativeReferences, ResolveFromTheObjectHoldingTheReferenceAndSurviveClones) {
    Files files;
    // Spine holds references of both sorts. Those starting with a dot are followed from Spine
    // itself, and Hips/Spine is looked up from the root of the file.
    files.Write("rig.json", R"({"name": "Fighter", "children": [
        {"name": "Pelvis", "components": [{"type": "Test.Target"}]},
        {"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "Hand"}],
            "components": [{"type": "Test.Everything", "fields": {
                "buddy": {"ref": "../../Pelvis"}, "self": {"ref": ".."}, "target": {"ref": "../../Pelvis"},
                "chain": [{"ref": "./Hand"}, {"ref": "Hips/Spine"}, {"ref": "../Spine/Hand/../.."}]}}]}]}]})");
    files.Write("level.json", R"({"name": "Level", "children": [{"template": "rig.json", "overrides": [
        {"path": "Hips/Spine", "component": "Test.Everything", "fields": {"self": {"ref": "../.."}}}]}]})");
    ContentIssues issues;
    auto rig = files.Load("rig.json", issues);
    ASSERT_NE(rig, nullptr) << ToString(issues);
    GameObject* fighter = Instantiate(*rig);
    GameObject* spine = fighter->Find("Hips/Spine");
    auto* e = spine->GetComponent<Everything>();
    // From Spine, the first .. leads to Hips and the second to Fighter, whose child Pelvis is the
    // target.
    EXPECT_EQ(e->_buddy.Get(), fighter->Find("Pelvis"));
    EXPECT_EQ(e->_self.Get(), fighter->Find("Hips"));
    // The same path as buddy, but this field wants a component, so it resolves to the Target on
    // Pelvis.
    EXPECT_EQ(e->_target.Get(), fighter->Find("Pelvis")->GetComponent<Target>());
    ASSERT_EQ(e->_chain.size(), 3u);
    EXPECT_EQ(e->_chain[0].Get(), fighter->Find("Hips/Spine/Hand"));
    EXPECT_EQ(e->_chain[1].Get(), spine);
    // A path may go down and up again: .. is Hips, then Spine and Hand, then two steps back up to
    // Hips.
    EXPECT_EQ(e->_chain[2].Get(), fighter->Find("Hips"));

    GameObject* copy = Clone(*fighter);
    ASSERT_NE(copy, nullptr);
    // The copy's reference must lead to the copy's own Pelvis; pointing at the original would tie
    // the two fighters together.
    EXPECT_EQ(copy->Find("Hips/Spine")->GetComponent<Everything>()->_buddy.Get(), copy->Find("Pelvis"));

    // In an override, "./" and ".." start at the override's target; "Level" is this file's root.
    auto level = files.Load("level.json", issues);
    ASSERT_NE(level, nullptr) << ToString(issues);
    GameObject* built = Instantiate(*level);
    // Two steps up from Spine is Fighter. The template itself had set this field to Hips, so the
    // result also shows that the override won.
    EXPECT_EQ(built->Find("Fighter/Hips/Spine")->GetComponent<Everything>()->_self.Get(),
              built->Find("Fighter"));
}

TEST_F(RelativeReferences, FaultsSayWhereAPathWasLookedUpFrom) {
    struct Case {
        const char* Name;
        const char* Text;
        const char* Path;
        const char* Message;
    };
    // Inner does exist, but as Ring/Inner when seen from main.json. The second case fails because
    // a plain path in an override starts at the root of the file that contains the override, and
    // the third because the relative path starts at Inner.
    const Case cases[] = {
        {"absolute", R"({"components": [{"type": "Test.Everything", "fields": {"buddy": {"ref": "Nope"}}}]})",
         "components[0].buddy", "no object at path \"Nope\" (looked up from the root object)"},
        {"inside an override", R"({"name": "Level", "children": [{"template": "ring.json", "overrides": [
            {"path": "Inner", "component": "Test.Everything", "fields": {"buddy": {"ref": "Inner"}}}]}]})",
         "children[0].overrides[0].buddy",
         "no object at path \"Inner\" (looked up from this file's root object, as every path in an "
         "override's "
         "fields)"},
        {"relative inside an override", R"({"children": [{"template": "ring.json", "overrides": [
            {"path": "Inner", "component": "Test.Everything", "fields": {"buddy": {"ref": "../Outer"}}}]}]})",
         "children[0].overrides[0].buddy",
         "no object at path \"../Outer\" (looked up from \"Ring/Inner\", which holds the reference)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Files files;
        files.Write("ring.json", R"({"name": "Ring", "children": [{"name": "Inner", "components": [
            {"type": "Test.Everything"}]}]})");
        files.Write("main.json", c.Text);
        ContentIssues issues;
        EXPECT_EQ(files.Load("main.json", issues), nullptr);
        EXPECT_EQ(issues, (ContentIssues{{files.Name("main.json"), c.Path, c.Message}})) << ToString(issues);
    }
}

// A flat crowd with one reference per object: looking names up must not scan the crowd per
// reference. Such a scan makes the load grow with the square of the crowd (eight times the
// crowd: over forty times the time); an index keeps it about linear. Processor time of this
// thread, best of several runs, so a busy machine does not decide.
TEST_F(RelativeReferences, AFlatCrowdWithReferencesLoadsInLinearTime) {
    // Builds the JSON for one group of count objects, with one component each and, if refs is set,
    // one reference each.
    auto crowd = [](int count, bool refs) {
        std::string text = R"({"name": "Crowd", "children": [{"name": "Group", "children": [)";
        for (int i = 0; i < count; ++i) {
            text += std::string(i ? "," : "") + "{\"name\": \"P" + std::to_string(i) +
                    "\", \"components\": [{\"type\": \"Test.Everything\"";
            // 7919 is prime and divides none of the counts used, so the references hit every
            // object exactly once in scattered order. With 2000 objects, P1 refers to P1919.
            if (refs)
                text += ", \"fields\": {\"buddy\": {\"ref\": \"Group/P" + std::to_string((i * 7919) % count) +
                        "\"}}";
            text += "}]}";
        }
        return text + "]}]}";
    };
    auto timeLoad = [&](const std::string& text) {
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            // A fresh store for each run, so no run is answered from a cache. The file is written
            // before the clock starts, and only the load is timed.
            Files files;
            files.Write("crowd.json", text);
            ContentIssues issues;
            const double start = ThreadMs();
            auto tpl = files.Load("crowd.json", issues);
            const double ms = ThreadMs() - start;
            EXPECT_NE(tpl, nullptr) << ToString(issues);
            // The smallest time is the one least disturbed by other work. The large starting value
            // of best makes the first run count.
            best = std::min(best, ms);
        }
        return best;
    };
    const double plain = timeLoad(crowd(6000, false));
    const double withRefs = timeLoad(crowd(6000, true));
    const double small = timeLoad(crowd(2000, true));
    const double large = timeLoad(crowd(16000, true));
    // The comparison with the crowd without references is only printed; the check below uses the
    // growth ratio alone.
    std::printf("6000-object crowd: %.1f ms plain, %.1f ms with references (%.2fx); 2000 -> 16000 with "
                "references: %.1f -> %.1f ms (%.2fx)\n",
                plain, withRefs, withRefs / plain, small, large, large / small);
    // Eight times the objects takes about 8 times as long if loading is linear and about 64 times
    // if it is quadratic. 20 lies between the two, with room for noise.
    EXPECT_LT(large / small, 20.0);
}

TEST(Suggestions, PickTheClosestLikelyMisspelling) {
    const std::vector<std::string> names = {"speed", "spread", "label", "Engine.UI.Button", "Button"};
    // speed is one letter away and spread two, so the closer one is chosen.
    EXPECT_EQ(Detail::Closest("sped", names), "speed");
    EXPECT_EQ(Detail::Closest("Speed", names), "speed"); // names are case-sensitive
    EXPECT_EQ(Detail::Closest("lable", names), "label");
    EXPECT_EQ(Detail::Closest("Engine.UI.Buton", names), "Engine.UI.Button");
    // When nothing is near enough, or there is nothing to compare, the result is an empty string
    // and not the least bad name.
    EXPECT_EQ(Detail::Closest("xyz", names), "");
    EXPECT_EQ(Detail::Closest("", names), "");
    // Button is one letter away, while Engine.UI.Button would need the whole prefix added. The
    // result starts with a semicolon, so it can be put straight after a message.
    EXPECT_EQ(Detail::DidYouMean("Buton", names), "; did you mean \"Button\"?");
}

} // namespace
} // namespace Engine::Testing
