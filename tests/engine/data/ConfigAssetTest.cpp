/*
 * Checks how a config is read from a file over the defaults in its struct, and what happens when
 * the file is missing, faulty or of the wrong sort. Faults in content come back as ContentIssues
 * along with a usable default config, while asking for an unregistered type throws. Tests that
 * need faulty files or quiet logging use their own ResourceStore instead of the global one.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

class ConfigAssetTest : public DataTest {};

TEST_F(ConfigAssetTest, MissingFileGivesTheDefaultsQuietly) {
    ContentIssues issues;
    // A missing file counts as "use the defaults", so no issue is reported.
    const GameConfig config = ConfigAsset<GameConfig>::Load("config/none.json", &issues);
    const GameConfig defaults;
    EXPECT_EQ(config.rounds, defaults.rounds);
    EXPECT_EQ(config.timeLimit, defaults.timeLimit);
    EXPECT_EQ(config.title, defaults.title);
    EXPECT_EQ(config.categories, defaults.categories);
    EXPECT_TRUE(issues.empty());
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
    std::vector<std::string> errors;
    SubscriptionBag subscriptions;
    subscriptions.Add(Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Error) errors.push_back(m.Text);
    }));
    // A fresh store has an empty cache, so the first load really reads the file and logs its
    // fault.
    ResourceStore store(FixturesDir() / "broken");
    ContentIssues issues;
    const GameConfig config = ConfigAsset<GameConfig>::Load(store, "config_bad.json", &issues);
    EXPECT_EQ(config.rounds, 3);
    // Names the file by its full path with forward slashes, and the field by its path inside the
    // file.
    const ContentIssue expected{(FixturesDir() / "broken/config_bad.json").generic_string(), "rounds",
                                "expected an integer, got \"many\""};
    EXPECT_EQ(issues, ContentIssues{expected});
    EXPECT_EQ(errors, std::vector<std::string>{expected.ToString()});

    // Cached: asked again, the same answer without logging again.
    issues.clear();
    EXPECT_EQ(ConfigAsset<GameConfig>::Load(store, "config_bad.json", &issues).rounds, 3);
    // The faults are cached along with the config, so a later caller still learns of them although
    // nothing is logged again.
    EXPECT_EQ(issues, ContentIssues{expected});
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ConfigAssetTest, ATemplateIsNotAConfigAndAnUnregisteredTypeIsMisuse) {
    ResourceStore store(FixturesDir() / "good");
    store.SetLogIssues(false);
    ContentIssues issues;
    EXPECT_EQ(ConfigAsset<GameConfig>::Load(store, "button.json", &issues).rounds, 3);
    ASSERT_FALSE(issues.empty());
    // An empty path means that the issue concerns the file as a whole, not one field.
    EXPECT_EQ(issues.front().Path, "");
    EXPECT_EQ(issues.front().Message, "a config file needs \"config\": the name of its config type");

    // Never registered, so loading it is a mistake in the calling code and throws, even though
    // issues could be collected.
    struct Unknown {
        int x = 0;
    };
    EXPECT_THROW(ConfigAsset<Unknown>::Load(store, "config/game.json"), std::logic_error);
}

} // namespace
} // namespace Engine::Testing
