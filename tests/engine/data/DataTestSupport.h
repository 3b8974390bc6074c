/*
 * Supplies the component, config and asset types the data tests read, together with their
 * registration and a fixture that prepares the engine for each test. A type's static Describe maps
 * the field names used in files to members through the TypeBuilder, and RegisterTestTypes gives
 * those types their registry names. DataTest::SetUp calls it first, then points the global
 * resources at the good fixtures and adds the .txt loader; TearDown clears the resource cache. The
 * registry is shared by the whole process, so registration runs once, while the root and the
 * loader are set again for each test.
 */
#pragma once

// Component and config types the engine/data tests read from their fixtures.

#include "engine/core/Engine.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Engine::Testing {

// Files use the spellings listed in RegisterTestTypes, so a new enumerator needs an entry there
// too.
enum class Mood { Calm, Angry, Sleepy };

// Holds the whole text of one file, as read by the loader that RegisterTextLoader adds.
struct TextAsset {
    std::string Text;
};

class Target : public Component {
public:
    int _hits = 0;
    static void Describe(TypeBuilder<Target>& t) { t.Field("hits", &Target::_hits); }
};

// Describe names Target as its base instead of listing "hits" again, so inherited fields are
// described in one place.
class BonusTarget : public Target {
public:
    int _bonus = 0;
    static void Describe(TypeBuilder<BonusTarget>& t) {
        t.Inherit<Target>().Field("bonus", &BonusTarget::_bonus);
    }
};

// One field of every kind.
class Everything : public Component {
public:
    int _count = 0;
    float _speed = 0;
    double _ratio = 0;
    bool _flag = false;
    std::string _label;
    glm::vec2 _v2{0.0f};
    glm::vec3 _v3{0.0f};
    glm::vec4 _v4{0.0f};
    // glm::quat takes w first, so this is the identity rotation.
    glm::quat _rot{1.0f, 0.0f, 0.0f, 0.0f};
    Color _tint;
    Mood _mood = Mood::Calm;
    std::vector<int> _numbers;
    std::vector<std::string> _words;
    std::vector<Color> _palette;
    std::vector<Mood> _moods;
    Ref<GameObject> _self;
    Ref<GameObject> _buddy;
    Ref<Target> _target;
    std::vector<Ref<GameObject>> _chain;
    std::vector<Ref<Target>> _targets;
    AssetRef<TextAsset> _note;
    TemplateRef _prefab;
    Ref<GameObject> _outside; // never in a file; set by tests

    // What the lifecycle callbacks saw.
    std::string _seenInAwake;
    // Whether _target was set at the latest OnEnable; each call overwrites it.
    bool _targetSetInOnEnable = false;
    // Counts calls, because _seenInAwake keeps just the latest one and could not reveal a repeated
    // Awake.
    int _awakeCalls = 0;

    // The three members that record callbacks are left out, so their values come from the
    // callbacks and not from a file.
    static void Describe(TypeBuilder<Everything>& t) {
        t.Field("count", &Everything::_count)
            .Field("speed", &Everything::_speed)
            .Field("ratio", &Everything::_ratio)
            .Field("flag", &Everything::_flag)
            .Field("label", &Everything::_label)
            .Field("v2", &Everything::_v2)
            .Field("v3", &Everything::_v3)
            .Field("v4", &Everything::_v4)
            .Field("rot", &Everything::_rot)
            .Field("tint", &Everything::_tint)
            .Field("mood", &Everything::_mood)
            .Field("numbers", &Everything::_numbers)
            .Field("words", &Everything::_words)
            .Field("palette", &Everything::_palette)
            .Field("moods", &Everything::_moods)
            .Field("self", &Everything::_self)
            .Field("buddy", &Everything::_buddy)
            .Field("target", &Everything::_target)
            .Field("chain", &Everything::_chain)
            .Field("targets", &Everything::_targets)
            .Field("note", &Everything::_note)
            .Field("prefab", &Everything::_prefab)
            .Field("outside", &Everything::_outside);
    }

    // Puts the state visible at this moment into one string that a test can compare. With count 3,
    // label "x", no target and an empty chain it starts "count=3 label=x target=none chain=0". A
    // target whose path is "A/B" and whose hits are 2 gives "target=A/B/2", which also shows
    // whether the other component's fields were filled by then.
    void Awake() override {
        ++_awakeCalls;
        std::ostringstream seen;
        seen << "count=" << _count << " label=" << _label << " target="
             << (_target ? _target->GetGameObject().Path() + "/" + std::to_string(_target->_hits) : "none")
             << " chain=" << _chain.size() << " note=" << _note.Path()
             << " prefab=" << (_prefab ? _prefab.Get()->Path() : "none");
        _seenInAwake = seen.str();
    }
    void OnEnable() override { _targetSetInOnEnable = static_cast<bool>(_target); }
};

class LobbyScreen : public Component {
public:
    Ref<Target> _playBtn;
    static void Describe(TypeBuilder<LobbyScreen>& t) { t.Field("playBtn", &LobbyScreen::_playBtn); }
};

// A transform kind, registered as UI rectangles will be.
class BoxTransform : public Transform {
public:
    using Transform::Transform;
    // Starts at zero; the "box" transform kind below writes it in Apply and Copy.
    glm::vec2 _size{0.0f};
};

class Panel : public Component {
public:
    static void Describe(TypeBuilder<Panel>& t) {
        // The hook asks the owning object for a BoxTransform, so a Panel gets one without a "box"
        // entry.
        t.PrepareObject([](GameObject& object) { object.UseTransform<BoxTransform>(); });
    }
};

// A plain struct rather than a component, described through the same builder. Apart from mood, the
// defaults differ from zero or empty, so a field left alone can be told from one that was cleared.
struct GameConfig {
    int rounds = 3;
    float timeLimit = 10.0f;
    std::string title = "Quiz";
    std::vector<std::string> categories{"all"};
    Mood mood = Mood::Calm;
    static void Describe(TypeBuilder<GameConfig>& t) {
        t.Field("rounds", &GameConfig::rounds)
            .Field("timeLimit", &GameConfig::timeLimit)
            .Field("title", &GameConfig::title)
            .Field("categories", &GameConfig::categories)
            .Field("mood", &GameConfig::mood);
    }
};

// Names a config asset, as a level or a manager does.
class Settings : public Component {
public:
    AssetRef<GameConfig> _config;
    static void Describe(TypeBuilder<Settings>& t) { t.Field("config", &Settings::_config); }
};

// Safe to call from every SetUp: the lambda initialises a function-local static, so it runs on the
// first call and later calls do nothing. The global registry outlives a single test, so the
// registrations stay in place. If one of them throws, the static stays uninitialised and the next
// call starts the lambda again.
inline void RegisterTestTypes() {
    static const bool once = [] {
        TypeRegistry& r = TypeRegistry::Global();
        r.RegisterEnum<Mood>("Test.Mood",
                             {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
        r.Register<Target>("Test.Target");
        r.Register<BonusTarget>("Test.BonusTarget");
        r.Register<Everything>("Test.Everything");
        r.Register<LobbyScreen>("Test.LobbyScreen");
        r.Register<Panel>("Test.Panel");
        r.Register<GameConfig>("Test.GameConfig");
        r.Register<Settings>("Test.Settings");
        TransformKind box;
        box.Key = "box";
        // Turns {"size": [w, h]} into a glm::vec2 held in a std::any. A value of another shape is
        // reported at its own path and gives nullopt; a bad size is parsed under the path extended
        // with "size".
        box.Parse = [](const Json& value, ParseContext& ctx,
                       const std::string& path) -> std::optional<std::any> {
            if (!value.is_object() || !value.contains("size")) {
                ctx.Issue(path, "expected {\"size\": [w, h]}");
                return std::nullopt;
            }
            auto size = FieldTraits<glm::vec2>::Parse(value["size"], ctx, Detail::JoinPath(path, "size"));
            if (!size) return std::nullopt;
            return std::any(*size);
        };
        // The any_cast needs exactly the type Parse stored, glm::vec2, and throws
        // std::bad_any_cast otherwise, so the two must change together.
        box.Apply = [](GameObject& object, const std::any& value) {
            object.UseTransform<BoxTransform>()._size = std::any_cast<glm::vec2>(value);
        };
        // The pointer form of dynamic_cast gives null for another kind of transform, in which case
        // the target object is left untouched.
        box.Copy = [](const GameObject& from, GameObject& to) {
            if (auto* t = dynamic_cast<const BoxTransform*>(&from.GetTransform()))
                to.UseTransform<BoxTransform>()._size = t->_size;
        };
        r.RegisterTransformKind(std::move(box));
        return true;
    }();
    (void)once;
}

inline std::filesystem::path FixturesDir() {
    return std::filesystem::path(QB_SOURCE_DIR) / "tests/engine/data/fixtures";
}

// The loader captures the counter by value, so the shared int lives as long as the loader does.
// Tests can use it to tell a fresh load from a cached one; a null pointer turns counting off.
inline void RegisterTextLoader(ResourceStore& store, std::shared_ptr<int> calls = nullptr) {
    store.RegisterLoader<TextAsset>(".txt", [calls](const std::filesystem::path& file) {
        if (calls) ++*calls;
        std::ifstream in(file);
        std::ostringstream text;
        // Copies the whole stream buffer, line breaks included. An empty file gives an empty Text.
        text << in.rdbuf();
        return std::make_shared<TextAsset>(TextAsset{text.str()});
    });
}

// Every test gets a runtime, the test types, and the global resources rooted at good/.
class DataTest : public ::testing::Test {
protected:
    // A fixture that overrides this must still call it, as the types, root and loader are all set
    // here.
    void SetUp() override {
        RegisterTestTypes();
        Resources::SetRoot(FixturesDir() / "good");
        RegisterTextLoader(Resources::Store());
    }
    // Keeps assets cached by one test from being handed to the next.
    void TearDown() override { Resources::ClearCache(); }

    Runtime _runtime;
    // Must stay below _runtime: members are built in declaration order, and the driver is
    // constructed from the runtime. The 1.0 matters too, since 1 / 60 in integers would be zero.
    HeadlessDriver _driver{_runtime, 1.0 / 60};
};

} // namespace Engine::Testing
