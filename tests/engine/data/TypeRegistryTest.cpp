/*
 * Pins how TypeRegistry names and relates types, and how Color reads and writes hex text. Two
 * registry tests fill a local registry; the derivation test reads the global one, so
 * RegisterTestTypes must run before its lookups.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

class Spinner : public Component {
public:
    float _speed = 1;
};
class OtherSpinner : public Component {};
struct Settings {
    int volume = 0;
};

TEST(TypeRegistry, FindsByFullNameAndByUnambiguousShortName) {
    TypeRegistry r;
    r.Register<Spinner>("Game.Toys.Spinner").Field("speed", &Spinner::_speed);
    EXPECT_EQ(r.Find("Game.Toys.Spinner"), r.Find<Spinner>());
    EXPECT_EQ(r.Find("Spinner"), r.Find<Spinner>());
    EXPECT_EQ(r.Find<Spinner>()->ShortName(), "Spinner");
    EXPECT_TRUE(r.Find<Spinner>()->IsComponent());

    r.Register<OtherSpinner>("Game.Other.Spinner");
    std::string problem;
    // The short name is the part after the last dot. It worked until a second type ended in
    // Spinner; now the lookup fails and lists the candidates in order of registration, not
    // alphabetically.
    EXPECT_EQ(r.Find("Spinner", &problem), nullptr);
    EXPECT_EQ(problem, "type name \"Spinner\" is ambiguous: it may be Game.Toys.Spinner, Game.Other.Spinner");
    EXPECT_EQ(r.Find("Nothing", &problem), nullptr);
    EXPECT_EQ(problem, "unknown type \"Nothing\"");
}

TEST(TypeRegistry, RegistrationMistakesRaise) {
    TypeRegistry r;
    r.Register<Spinner>("Game.Spinner");
    EXPECT_THROW(r.Register<Spinner>("Game.Spinner2"), std::logic_error);     // same type twice
    EXPECT_THROW(r.Register<OtherSpinner>("Game.Spinner"), std::logic_error); // same name twice
    EXPECT_THROW(r.Register<Settings>(""), std::invalid_argument);
    // This succeeds only if the rejected attempt with an empty name left no trace, because
    // registering Settings a second time would throw.
    auto builder = r.Register<Settings>("Game.Settings");
    builder.Field("volume", &Settings::volume);
    EXPECT_THROW(builder.Field("volume", &Settings::volume), std::logic_error);
    EXPECT_THROW(r.RegisterEnum<Mood>("Mood", {{"A", Mood::Calm}, {"A", Mood::Angry}}),
                 std::invalid_argument);
    // A transform kind may not take the name "children", which is already a key of template files.
    TransformKind reserved{"children", [](auto&, auto&, auto&) { return std::nullopt; }, [](auto&, auto&) {},
                           [](auto&, auto&) {}};
    EXPECT_THROW(r.RegisterTransformKind(reserved), std::invalid_argument);
    EXPECT_FALSE(r.Find<Settings>()->IsComponent());
}

TEST(TypeRegistry, DerivationIsKnownWithoutInstances) {
    RegisterTestTypes();
    const auto& r = TypeRegistry::Global();
    EXPECT_TRUE(r.Find<BonusTarget>()->IsA(*r.Find<Target>()));
    EXPECT_FALSE(r.Find<Target>()->IsA(*r.Find<BonusTarget>()));
    EXPECT_TRUE(r.Find<BonusTarget>()->IsA<Component>());
    EXPECT_FALSE(r.Find<Everything>()->IsA<Target>());
    // Inherited fields come first, under the base's names.
    const auto& fields = r.Find<BonusTarget>()->Fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].Name, "hits");
    EXPECT_EQ(fields[1].Name, "bonus");
}

TEST(ColorHex, ParsesSixAndEightDigitsOnly) {
    // Hex 80 is 128, hence 128/255, and alpha becomes 1 when only six digits are given. Letter
    // case does not matter.
    EXPECT_EQ(Color::FromHex("#FF0080"), Color(1, 0, 128 / 255.0f, 1));
    EXPECT_EQ(Color::FromHex("#ff008040"), Color(1, 0, 128 / 255.0f, 64 / 255.0f));
    for (const char* bad : {"FF0080", "#FF008", "#FF00800", "#GG0080", ""})
        EXPECT_EQ(Color::FromHex(bad), std::nullopt) << bad;
    // Writing includes alpha even at full opacity, so six digits read in come back as eight.
    EXPECT_EQ(Color(1, 0, 128 / 255.0f, 1).ToHex(), "#FF0080FF");
}

} // namespace
} // namespace Engine::Testing
