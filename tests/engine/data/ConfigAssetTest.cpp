/*
 * Checks how a config type is filled from a JSON file: values in the file go over the type's
 * defaults, a bad entry loses only itself, and a file that cannot be used gives the defaults along
 * with its faults. The tests read fixture folders, either through the default store or through a
 * ResourceStore rooted in one, and compare the whole issue list so that an extra fault also fails.
 * They also cover caching, logging and configs named by template fields.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

class ConfigAssetTest : public DataTest {};

TEST_F(ConfigAssetTest, AMissingFileIsAFaultAndGivesTheDefaults) {
    // A misspelt path must not pass for a config left out on purpose.
    ContentIssues issues;
    // No store is passed, so the path is looked up in the default one, which the issue below shows
    // to be rooted at the good fixtures.
    const GameConfig config = ConfigAsset<GameConfig>::Load("config/none.json", &issues);
    const GameConfig defaults;
    EXPECT_EQ(config.rounds, defaults.rounds);
    EXPECT_EQ(config.timeLimit, defaults.timeLimit);
    EXPECT_EQ(config.title, defaults.title);
    EXPECT_EQ(config.categories, defaults.categories);
    // The path inside the file is empty because the fault concerns the file as a whole.
    EXPECT_EQ(issues, (ContentIssues{{(FixturesDir() / "good/config/none.json").generic_string(), "",
                                      "file not found"}}));
}

TEST_F(ConfigAssetTest, ABadEntryFaultsThatEntryOnlyAndTheOthersKeepTheirValues) {
    ResourceStore store(FixturesDir() / "configs");
    // These faults are expected, so they are collected in issues and kept out of the log.
    store.SetLogIssues(false);
    ContentIssues issues;
    const GameConfig config = ConfigAsset<GameConfig>::Load(store, "partial.json", &issues);
    EXPECT_EQ(config.rounds, 7);
    EXPECT_EQ(config.title, "Brawl");
    EXPECT_EQ(config.categories, (std::vector<std::string>{"a", "c"})); // the bad element left out
    EXPECT_EQ(config.mood, Mood::Calm);                                 // the bad entry's default
    const std::string file = (FixturesDir() / "configs/partial.json").generic_string();
    // The path of an array fault carries the element's index in the file: the 5 was element 1,
    // even though the loaded list closes up to a and c.
    EXPECT_EQ(issues, (ContentIssues{{file, "categories[1]", "expected a string, got 5"},
                                     {file, "mood",
                                      "expected one of \"Calm\", \"Angry\", \"Sleepy\", got "
                                      "\"Grumpy\""}}));
}

TEST_F(ConfigAssetTest, ConfigsLoadThroughTheResourceLoadersSoFieldsCanNameThem) {
    ResourceStore store(FixturesDir() / "configs");
    store.SetLogIssues(false);
    auto levels = store.Load<GameConfig>("levels.json");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->rounds, 4);
    // Comparing the pointers shows that the second load returns the same object and not an equal
    // copy.
    EXPECT_EQ(store.Load<GameConfig>("levels.json"), levels); // cached, like any asset
    // There is no level.json among the fixtures; the first case below relies on that too.
    EXPECT_EQ(store.Load<GameConfig>("level.json"), nullptr);

    ContentIssues issues;
    EXPECT_NE(store.LoadTemplate("uses_config.json", &issues), nullptr);
    EXPECT_TRUE(issues.empty()) << ToString(issues);

    struct Case {
        const char* File;
        const char* Message;
    };
    // One template names a config file that does not exist, the other a file that exists but is a
    // template. Both faults are reported at the field of the template that names them.
    const Case cases[] = {
        {"ghost_config.json", "no asset file \"level.json\""},
        {"wrong_config.json", "\"uses_config.json\" is not a usable Test.GameConfig config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // The list is shared by all cases, so each starts by emptying it to compare only its own
        // fault.
        issues.clear();
        EXPECT_EQ(store.LoadTemplate(c.File, &issues), nullptr);
        EXPECT_EQ(issues, (ContentIssues{{(FixturesDir() / "configs" / c.File).generic_string(),
                                          "components[0].config", c.Message}}));
    }
}

TEST_F(ConfigAssetTest, FileValuesOverTheDefaults) {
    const GameConfig config = ConfigAsset<GameConfig>::Load("config/game.json");
    EXPECT_EQ(config.rounds, 5);
    EXPECT_EQ(config.categories, (std::vector<std::string>{"science", "history"}));
    EXPECT_EQ(config.mood, Mood::Sleepy);
    EXPECT_FLOAT_EQ(config.timeLimit, 10.0f); // not in the file
    EXPECT_EQ(config.title, "Quiz");
}

TEST_F(ConfigAssetTest, FaultyFileGivesTheDefaultsWithItsFaultsLogged) {
    // Logging stays on for this store, unlike in the tests around it, because the test counts what
    // reaches the log.
    std::vector<std::string> errors;
    SubscriptionBag subscriptions;
    subscriptions.Add(Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Error) errors.push_back(m.Text);
    }));
    ResourceStore store(FixturesDir() / "broken");
    ContentIssues issues;
    const GameConfig config = ConfigAsset<GameConfig>::Load(store, "config_bad.json", &issues);
    EXPECT_EQ(config.rounds, 3);
    const ContentIssue expected{(FixturesDir() / "broken/config_bad.json").generic_string(), "rounds",
                                "expected an integer, got \"many\""};
    EXPECT_EQ(issues, ContentIssues{expected});
    // The logged text is the issue's own ToString, so the log and the issue list cannot word a
    // fault differently.
    EXPECT_EQ(errors, std::vector<std::string>{expected.ToString()});

    // Cached: asked again, the same answer without logging again.
    issues.clear();
    // The cached answer still fills issues for a caller that asks later; only the log entry is not
    // repeated.
    EXPECT_EQ(ConfigAsset<GameConfig>::Load(store, "config_bad.json", &issues).rounds, 3);
    EXPECT_EQ(issues, ContentIssues{expected});
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ConfigAssetTest, ATemplateIsNotAConfigAndAnUnregisteredTypeIsMisuse) {
    ResourceStore store(FixturesDir() / "good");
    store.SetLogIssues(false);
    ContentIssues issues;
    // button.json is not a config file, so the load reports that and returns the defaults, whose
    // rounds is 3.
    EXPECT_EQ(ConfigAsset<GameConfig>::Load(store, "button.json", &issues).rounds, 3);
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(issues.front().Path, "");
    EXPECT_EQ(issues.front().Message, "a config file needs \"config\": the name of its config type");

    // A type that was never registered is a mistake in the code, not in the content, so it throws
    // instead of being reported as an issue. The path is a good file, which leaves the type as the
    // only cause.
    struct Unknown {
        int x = 0;
    };
    EXPECT_THROW(ConfigAsset<Unknown>::Load(store, "config/game.json"), std::logic_error);
}

} // namespace
} // namespace Engine::Testing
