// A set of content shaped like the game's (levels of rings of posts, a 15-part fighter, a
// screen of nested buttons) read with the types the executable registers: checked clean,
// instantiated and cloned; and the same set with one typo in its innermost template.

#include "app/ContentTypes.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/CheckAssets.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Camera.h"
#include "engine/display/MeshRenderer.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui_effects/PressAnimatedButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using ::testing::HasSubstr;

// The config the game will list its levels with; registered here until the game's own exists.
struct LevelList {
    // Paths relative to the resource root, such as levels/Level1.json; the test passes an entry
    // straight to Instantiate.
    std::vector<TemplateRef> levels;
    // The test's config sets 5, so a loader that ignored the file and kept this default would be
    // noticed.
    int rounds = 3;
    // The strings are the keys under "fields" in the config file. Renaming one here means changing
    // the JSON that the test writes as well.
    static void Describe(TypeBuilder<LevelList>& t) {
        t.Field("levels", &LevelList::levels).Field("rounds", &LevelList::rounds);
    }
};

// Points into the source tree, so tests only read from it; one that needs a changed file works on
// a Copy.
fs::path Fixture() {
    return fs::path(QB_SOURCE_DIR) / "tests/app/fixtures/content_set";
}

// A copy of the set to change; removed at the end.
class Copy {
public:
    // The process id keeps test processes running side by side apart. Within one process the path
    // is the same for every Copy, so only one may be alive at a time: a second would delete the
    // first one's files.
    Copy() {
        _dir = fs::temp_directory_path() / ("qb-content-set-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, because the copy
        // below fails on files that already exist.
        fs::remove_all(_dir);
        fs::copy(Fixture(), _dir, fs::copy_options::recursive);
    }
    ~Copy() {
        // The error_code overload does not throw for a failed removal; an exception leaving a
        // destructor would end the whole test process.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    const fs::path& Dir() const { return _dir; }
    void Write(const std::string& relative, const std::string& text) const {
        // An ofstream creates a file but not its folders, so those must exist first. The stream is
        // a temporary that closes at the end of its statement, which puts the text on disk before
        // Write returns.
        fs::create_directories((_dir / relative).parent_path());
        std::ofstream(_dir / relative) << text;
    }
    // Replaces the one occurrence of `from` in a file.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) const {
        std::ifstream in(_dir / relative);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        // A failed ASSERT leaves Replace only, not the calling test. The file then stays unchanged
        // and the caller carries on, with the failure already recorded.
        ASSERT_NE(at, std::string::npos);
        // Searching from one past the match catches a second occurrence, even an overlapping one,
        // so an edit cannot silently hit the wrong place.
        ASSERT_EQ(s.find(from, at + 1), std::string::npos);
        s.replace(at, from.size(), to);
        // Opening the file for writing empties it, so this has to come after its whole text was
        // read into s.
        std::ofstream(_dir / relative) << s;
    }

private:
    fs::path _dir;
};

struct ToolRun {
    // Stays -1 when the command could not be started, and is also -1 when it did not exit
    // normally.
    int Exit = -1;
    std::vector<std::string> Lines;
};
// Runs the real program through the shell and collects what it prints, one entry per line without
// the newline.
ToolRun CheckWithTheExecutable(const fs::path& dir) {
    // The quotes keep a folder with spaces in one argument, and 2>&1 joins stderr to the pipe so
    // that output on either stream is seen.
    const std::string command = std::string(QB_QUIZBRAWL_EXE) + " --check-assets '" + dir.string() + "' 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 1024> buffer{};
    // One call takes at most 1023 characters, so a longer line would arrive as several entries.
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        std::string line = buffer.data();
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.Lines.push_back(line);
    }
    // pclose waits for the program to end and returns its wait status, not its exit code: on Linux
    // an exit code of 1 arrives as 256. A program killed by a signal gives -1, so a crash is not
    // mistaken for an exit code of 1.
    const int status = ::pclose(pipe);
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives each test a fresh runtime and driver over the process-wide type registry and resource
// cache.
class ContentSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QuizBrawl::RegisterContentTypes(TypeRegistry::Global());
        // The global registry outlives the suite, and the suite may be set up again in the same
        // process, as with --gtest_repeat, so the test's own type is registered only if it is not
        // there yet.
        if (!TypeRegistry::Global().Find<LevelList>())
            TypeRegistry::Global().Register<LevelList>("ContentSetTest.LevelList");
    }
    // The tests use different resource roots with the same relative paths, so assets cached under
    // one root must not carry over to the next.
    void TearDown() override { Resources::ClearCache(); }

    Runtime _runtime;
    // Holds a reference to _runtime and must be declared after it: members are built in this order
    // and destroyed in reverse.
    HeadlessDriver _driver{_runtime, 1.0 / 60};
};

TEST_F(ContentSet, TheExecutableChecksItClean) {
    const ToolRun run = CheckWithTheExecutable(Fixture());
    EXPECT_EQ(run.Exit, 0);
    EXPECT_THAT(run.Lines, ::testing::IsEmpty());
}

TEST_F(ContentSet, OneTypoInTheInnermostTemplateIsOneFaultAtItsPlace) {
    Copy set;
    set.Replace("posts/Post.json", "\"Engine.CapsuleCollider\"", "\"Engine.CapsuleColider\"");
    const ToolRun run = CheckWithTheExecutable(set.Dir());
    EXPECT_EQ(run.Exit, 1);
    const std::string post = (set.Dir() / "posts/Post.json").generic_string() + ": ";
    int faultsInPost = 0;
    for (const auto& line : run.Lines) {
        // rfind with position 0 can match only at the start, which makes this a starts-with test.
        if (line.rfind(post, 0) == 0) {
            ++faultsInPost;
            // The index counts from zero, so components[1] is the second component in Post.json.
            EXPECT_THAT(line,
                        HasSubstr("components[1].type: unknown component type \"Engine.CapsuleColider\""));
        } else {
            // The files including it may say that it failed, nothing more.
            EXPECT_THAT(line, HasSubstr("failed")) << line;
        }
    }
    // A ring holds several posts built from this file, yet the fault must be reported once, not
    // once per use.
    EXPECT_EQ(faultsInPost, 1) << ::testing::PrintToString(run.Lines);
}

TEST_F(ContentSet, EveryKindOfAssetPathIsCheckedWithTheFileNamingIt) {
    struct Case {
        const char* Label;
        const char* File;
        const char* From;
        const char* To;
        // For a missing asset this is the file that mentions it, not the absent one.
        const char* Faulty;  // the file the fault names
        const char* Message; // the end of its line
    };
    // 1e39 is a valid JSON number and fits a double, but it is above the largest float, about
    // 3.4e38, so it turns infinite as a coordinate. It is inserted at the front of the list, hence
    // positions[0].
    const Case cases[] = {
        {"a missing controller", "fighters/Fighter.json", "animation/Fighter.json", "animation/Fightr.json",
         "fighters/Fighter.json", "controller: no asset file \"animation/Fightr.json\""},
        {"a missing mesh file", "fighters/Fighter.json", "meshes/Head.json", "meshes/Hed.json",
         "fighters/Fighter.json", "mesh: no asset file \"meshes/Hed.json\""},
        {"a missing sound", "rings/Ring.json", "sounds/Bell.wav", "sounds/Bel.wav", "rings/Ring.json",
         "clip: no asset file \"sounds/Bel.wav\""},
        {"an infinite coordinate in a mesh", "meshes/Head.json", "\"positions\": [", "\"positions\": [1e39, ",
         "meshes/Head.json", "positions[0]: must be a finite number"},
        {"a controller with a misspelt state", "animation/Fighter.json", "\"defaultState\": \"Idle\"",
         "\"defaultState\": \"Idel\"", "animation/Fighter.json", "unknown state \"Idel\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // Made anew for each case and removed before the next, so the edits do not add up.
        Copy set;
        set.Replace(c.File, c.From, c.To);
        const ToolRun run = CheckWithTheExecutable(set.Dir());
        EXPECT_EQ(run.Exit, 1);
        const std::string file = (set.Dir() / c.Faulty).generic_string() + ": ";
        // Other lines may appear as well. The matching line is pinned at both ends, while the
        // place inside the file that stands between them is left open.
        EXPECT_THAT(run.Lines, ::testing::Contains(::testing::AllOf(::testing::StartsWith(file),
                                                                    ::testing::EndsWith(c.Message))))
            << ::testing::PrintToString(run.Lines);
    }
}

TEST_F(ContentSet, InstantiatedAndClonedItKeepsItsShape) {
    Copy set;
    // LevelList is registered only in this test process and the executable does not know it, so
    // this set is checked below with CheckAssets instead of the tool.
    set.Write("configs/Levels.json", R"({"config": "ContentSetTest.LevelList",
        "fields": {"levels": ["levels/Level1.json", "levels/Level2.json"], "rounds": 5}})");
    ASSERT_EQ(CheckAssets(set.Dir()), ContentIssues{});
    Resources::SetRoot(set.Dir());

    ContentIssues issues;
    const LevelList list = ConfigAsset<LevelList>::Load("configs/Levels.json", &issues);
    EXPECT_TRUE(issues.empty()) << ToString(issues);
    ASSERT_EQ(list.levels.size(), 2u);
    EXPECT_EQ(list.rounds, 5);

    GameObject* level = Instantiate(list.levels[0]);
    ASSERT_NE(level, nullptr);
    // Cloned before the first frame, so one call to Frame then runs both objects for the first
    // time.
    GameObject* copy = Clone(*level);
    ASSERT_NE(copy, nullptr);
    _driver.Frame();

    for (GameObject* root : {level, copy}) {
        SCOPED_TRACE(root == level ? "instance" : "clone");
        // level -> ring -> post, moved and partly switched off by the outer files.
        GameObject* ring = root->Find("Ring");
        ASSERT_NE(ring, nullptr);
        // Corner4 is switched off and still found, so Find has to return inactive objects too.
        EXPECT_FALSE(ring->Find("Posts/Corner4")->ActiveSelf());
        EXPECT_TRUE(ring->Find("Posts/Corner3")->ActiveSelf());
        EXPECT_FALSE(ring->Find("Posts/Corner1/Top")->ActiveSelf());
        EXPECT_TRUE(ring->Find("Posts/Corner2/Top")->ActiveSelf());
        EXPECT_EQ(ring->Find("Posts/Corner3")->GetTransform().LocalPosition(), glm::vec3(2, 0.7f, 2));
        // The same child of two posts carries different materials, so a change made for one post
        // must not spill over to the other.
        const auto* bluePad = ring->Find("Posts/Corner2/Pad")->GetComponent<MeshRenderer>();
        const auto* redPad = ring->Find("Posts/Corner3/Pad")->GetComponent<MeshRenderer>();
        EXPECT_EQ(bluePad->GetMaterial()->Name(), "BluePad");
        EXPECT_EQ(redPad->GetMaterial()->Name(), "RedPad");
        ASSERT_NE(ring->Find("Bell")->GetComponent<AudioSource>()->Clip(), nullptr);
        EXPECT_EQ(ring->Find("Bell")->GetComponent<AudioSource>()->Clip()->Frequency(), 8000);
        EXPECT_NE(root->Find("Camera")->GetComponent<Camera>(), nullptr);

        // Two fighters of 15 bodies each, every joint tied to its parent's body in the same copy.
        for (const char* name : {"Player", "Enemy"}) {
            SCOPED_TRACE(name);
            GameObject* fighter = root->Find(name);
            ASSERT_NE(fighter, nullptr);
            EXPECT_EQ(fighter->GetComponentsInChildren<Rigidbody>(true).size(), 15u);
            const auto joints = fighter->GetComponentsInChildren<Joint>(true);
            // One fewer than the bodies: every part but the root hangs on its parent, 15 - 1 = 14.
            EXPECT_EQ(joints.size(), 14u);
            for (const Joint* joint : joints) {
                ASSERT_NE(joint->ConnectedBody(), nullptr) << joint->GetGameObject().Path();
                // Compares object addresses, so a joint in the clone that still pointed at the
                // original's body would fail here although the names agree.
                EXPECT_EQ(&joint->ConnectedBody()->GetGameObject(), joint->GetGameObject().Parent())
                    << joint->GetGameObject().Path();
            }
            EXPECT_EQ(fighter->GetComponentsInChildren<MeshRenderer>(true).size(), 15u);
            const auto* head = fighter->Find("Pelvis/Spine/Chest/Neck/Head")->GetComponent<MeshRenderer>();
            ASSERT_NE(head->GetMesh(), nullptr);
            EXPECT_EQ(head->GetMesh()->Name(), "Head");
            const auto* animator = fighter->GetComponent<Animator>();
            ASSERT_NE(animator, nullptr);
            ASSERT_NE(animator->Controller(), nullptr);
            EXPECT_EQ(animator->Controller()->Name(), "Fighter");
        }
    }
    // Shared assets stay shared; objects are the clone's own.
    EXPECT_EQ(copy->Find("Player")->GetComponent<Animator>()->Controller(),
              level->Find("Player")->GetComponent<Animator>()->Controller());
    EXPECT_NE(copy->Find("Player/Pelvis/Spine")->GetComponent<Joint>()->ConnectedBody(),
              level->Find("Player/Pelvis/Spine")->GetComponent<Joint>()->ConnectedBody());
}

TEST_F(ContentSet, TheScreenIsBuiltFromNestedButtons) {
    // Nothing is changed in this test, so it can read the fixture directly.
    Resources::SetRoot(Fixture());
    ContentIssues issues;
    GameObject* screen = Instantiate("gui/LobbyScreen.json", nullptr, &issues);
    ASSERT_NE(screen, nullptr) << ToString(issues);
    GameObject* copy = Clone(*screen);
    _driver.Frame();
    for (GameObject* root : {screen, copy}) {
        SCOPED_TRACE(root == screen ? "instance" : "clone");
        struct Expect {
            const char* Button;
            const char* Label;
        };
        // Two buttons of the same kind with different labels, which shows that each keeps its own
        // text, in the clone too.
        for (const auto& e : {Expect{"PlayButton", "Play"}, Expect{"ShopButton", "Shop"}}) {
            GameObject* button = root->Find(e.Button);
            ASSERT_NE(button, nullptr) << e.Button;
            const auto* special = button->GetComponent<Vellum::UI::Tutorial::SpecialButton>();
            ASSERT_NE(special, nullptr);
            // The standard button's settings, authored on the special button.
            EXPECT_EQ(special->TargetGraphic(), button->GetComponent<Image>());
            EXPECT_TRUE(special->Interactable());
            // C8 is 12 * 16 + 8 = 200 of 255 in red, green and blue, with full alpha.
            EXPECT_EQ(special->PressedColor().ToHex(), "#C8C8C8FF");
            EXPECT_EQ(button->Find("Label")->GetComponent<Text>()->GetText(), e.Label);
        }
    }
}

} // namespace
