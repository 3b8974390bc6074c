/*
 * Tests component properties that are read and written through getter and setter pairs instead of
 * directly as fields. Two sample components describe their properties to a TypeBuilder, are
 * registered once, and are then built from JSON fixtures, cloned and compared property by
 * property. The setters clamp, sort, derive, count or throw, so the tests can tell from the final
 * state that values really went through them, and in the declared order.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace Engine::Testing {
namespace {

// Keeps its state private behind setters with effects, as UI components do.
class Gauge : public Component {
public:
    float Level() const { return _level; }
    void SetLevel(float level) {
        // Out of range input is pulled in, not refused: 1.7 is stored as 1.0 and -1 would be
        // stored as 0.
        _level = std::clamp(level, 0.0f, 1.0f);
        ++_setterCalls;
    }
    const std::string& Label() const { return _label; }
    void SetLabel(const std::string& label) {
        _label = label;
        // Derived state that has no property of its own, so after loading or cloning it can be
        // right only if this setter ran.
        _shout = label;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        for (char& c : _shout)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ++_setterCalls;
    }
    Mood GetMood() const { return _mood; }
    void SetMood(Mood mood) {
        _mood = mood;
        ++_setterCalls;
    }
    // By value both ways; kept sorted.
    std::vector<int> Marks() const { return _marks; }
    void SetMarks(std::vector<int> marks) {
        // The parameter is the setter's own copy, so sorting it in place leaves the caller's
        // vector untouched.
        std::sort(marks.begin(), marks.end());
        _marks = std::move(marks);
        ++_setterCalls;
    }
    Target* Needle() const { return _needle.Get(); }
    void SetNeedle(Target* needle) {
        _needle = needle;
        ++_setterCalls;
    }
    int Steps() const { return _steps; }
    void SetSteps(int steps) {
        // Thrown before the assignment, so a refused value leaves the old one. This setter doesn't
        // count its calls, which the expected totals below take into account.
        if (steps < 0) throw std::invalid_argument("steps");
        _steps = steps;
    }

    const std::string& Shout() const { return _shout; }
    int SetterCalls() const { return _setterCalls; }
    std::vector<Ref<GameObject>> _links; // public, but set through a lambda pair

    // The order of this chain is the order in which values are applied and differences are listed.
    // "needle" names its type explicitly because the accessors deal in raw pointers while the
    // property has to be a Ref, the kind of value that cloning can remap.
    static void Describe(TypeBuilder<Gauge>& t) {
        t.Property("level", &Gauge::Level, &Gauge::SetLevel)
            .Property("label", &Gauge::Label, &Gauge::SetLabel)
            .Property("mood", &Gauge::GetMood, &Gauge::SetMood)
            .Property("marks", &Gauge::Marks, &Gauge::SetMarks)
            .Property<Ref<Target>>("needle", &Gauge::Needle,
                                   [](Gauge& g, Ref<Target> needle) { g.SetNeedle(needle.Get()); })
            .Property(
                "links", [](const Gauge& g) { return g._links; },
                [](Gauge& g, std::vector<Ref<GameObject>> links) {
                    g._links = std::move(links);
                    // The lambda is written inside a member function and so may reach the private
                    // counter, keeping "links" in step with the other counting setters.
                    ++g._setterCalls;
                })
            .Property("steps", &Gauge::Steps, &Gauge::SetSteps);
    }

private:
    float _level = 0.5f;
    std::string _label;
    std::string _shout;
    Mood _mood = Mood::Calm;
    std::vector<int> _marks;
    Ref<Target> _needle;
    int _steps = 0;
    int _setterCalls = 0;
};

// "max" must be applied before "amount", which is clamped to it; alphabetically it comes after.
class Dial : public Component {
public:
    float Range() const { return _range; }
    void SetRange(float range) { _range = range; }
    float Value() const { return _value; }
    // Limited by the range at the time of the call; raising the range later doesn't bring back
    // what was cut off.
    void SetValue(float value) { _value = std::min(value, _range); }
    static void Describe(TypeBuilder<Dial>& t) {
        t.Property("max", &Dial::Range, &Dial::SetRange).Property("amount", &Dial::Value, &Dial::SetValue);
    }

private:
    float _range = 1;
    float _value = 0;
};

class PropertyTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The registry is global and outlives a single test, while SetUp runs before each one, so
        // registration is skipped once the type is known.
        if (!TypeRegistry::Global().Find<Gauge>()) TypeRegistry::Global().Register<Gauge>("Test.Gauge");
        if (!TypeRegistry::Global().Find<Dial>()) TypeRegistry::Global().Register<Dial>("Test.Dial");
        Resources::SetRoot(FixturesDir() / "props");
    }
};

TEST_F(PropertyTest, LoadsThroughTheSettersAndClonesWithRemappedReferences) {
    ContentIssues issues;
    GameObject* root = Instantiate("gauge.json", nullptr, &issues);
    ASSERT_NE(root, nullptr) << ToString(issues);
    auto* gauge = root->GetComponent<Gauge>();
    auto* needle = root->Find("Needle")->GetComponent<Target>();
    ASSERT_TRUE(gauge && needle);

    EXPECT_FLOAT_EQ(gauge->Level(), 1.0f) << "the clamping setter saw the authored 1.7";
    EXPECT_EQ(gauge->Label(), "fuel");
    EXPECT_EQ(gauge->Shout(), "FUEL") << "the setter's effect happened";
    EXPECT_EQ(gauge->GetMood(), Mood::Sleepy);
    EXPECT_EQ(gauge->Marks(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(gauge->Needle(), needle);
    // A fatal check, since the lines below index into the vector. The third link is null and still
    // takes up an entry.
    ASSERT_EQ(gauge->_links.size(), 3u);
    EXPECT_EQ(gauge->_links[0].Get(), root);
    EXPECT_EQ(gauge->_links[1].Get(), &needle->GetGameObject());
    EXPECT_EQ(gauge->_links[2].Get(), nullptr);
    // The six are level, label, mood, marks, needle and links.
    EXPECT_EQ(gauge->SetterCalls(), 6) << "one setter call per authored value";
    EXPECT_EQ(gauge->Steps(), 0) << "unwritten properties keep their defaults";

    // Clone fills the map from originals to their counterparts, which the comparison below needs
    // to judge references.
    ObjectMap map;
    GameObject* copy = Clone(*root, nullptr, &map);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Gauge>();
    auto* copiedNeedle = copy->Find("Needle")->GetComponent<Target>();
    EXPECT_EQ(copied->SetterCalls(), 6)
        << "cloning sets every property but steps, whose setter counts nothing";
    EXPECT_FLOAT_EQ(copied->Level(), 1.0f);
    EXPECT_EQ(copied->Shout(), "FUEL");
    EXPECT_EQ(copied->GetMood(), Mood::Sleepy);
    EXPECT_EQ(copied->Marks(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(copied->Needle(), copiedNeedle) << "the reference points into the copy";
    EXPECT_EQ(copied->_links[0].Get(), copy);
    EXPECT_EQ(copied->_links[1].Get(), &copiedNeedle->GetGameObject());
    // With the map, a reference counts as equal if it points to the counterpart of the original's
    // target. Without it, the plain pointers are compared.
    EXPECT_EQ(DifferingFields(*gauge, *copied, &map), std::vector<std::string>{});
    EXPECT_EQ(DifferingFields(*gauge, *copied), (std::vector<std::string>{"needle", "links"}))
        << "without the map, remapped references differ";

    copied->SetLevel(0.25f);
    // This makes both needles the same pointer, yet with the map it counts as a difference,
    // because the copy is expected to point at its own needle.
    copied->SetNeedle(needle);
    EXPECT_EQ(DifferingFields(*gauge, *copied, &map), (std::vector<std::string>{"level", "needle"}));
}

TEST_F(PropertyTest, ARefusingSetterFailsTheBuildNamingTheProperty) {
    std::vector<std::string> errors;
    // Collects messages of whatever type; the test then searches their text.
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { errors.push_back(m.Text); });
    ContentIssues issues;
    EXPECT_EQ(Instantiate("refused.json", nullptr, &issues), nullptr);
    EXPECT_TRUE(issues.empty()) << "the file itself is well-formed";
    const auto mentions = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("Could not build \"refused.json\""));
    // The message is put together from the exception type, the registered type name with the
    // property name, and the setter's own text "steps".
    EXPECT_TRUE(mentions("std::invalid_argument: property Test.Gauge.steps refused its value: steps"));
}

} // namespace
} // namespace Engine::Testing

namespace Engine::Testing {
TEST_F(PropertyTest, SettingsApplyInTheOrderTheTypeDeclaresThem) {
    ContentIssues issues;
    GameObject* root = Instantiate("dial.json", nullptr, &issues);
    ASSERT_NE(root, nullptr) << ToString(issues);
    // Were "amount" applied first, it would be cut to the default range of 1 and could not reach
    // 8.
    EXPECT_FLOAT_EQ(root->GetComponent<Dial>()->Value(), 8.0f);
}
} // namespace Engine::Testing
