/*
 * Tests how a resource store turns relative paths into cached assets and templates. A store is
 * rooted in a fixture directory, given loaders by type and extension, and asked for the same or
 * similar paths repeatedly. Loader call counts and the warnings collected by the fixture show when
 * a result came from the cache and how often a failure was reported. The last test covers how the
 * default root is picked.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Engine::Testing {
namespace {

class ResourcesTest : public DataTest {
protected:
    // Gives copies, so a result stays valid when a test clears the log afterwards.
    std::vector<LogMessage> Warnings() const {
        std::vector<LogMessage> out;
        for (const auto& m : _log)
            if (m.Type == LogType::Warning) out.push_back(m);
        return out;
    }
    void SetUp() override {
        DataTest::SetUp();
        _subscriptions.Add(
            Debug::MessageReceived().Subscribe([this](const LogMessage& m) { _log.push_back(m); }));
    }
    // Declared before the subscriptions and therefore destroyed after them, since the subscribed
    // callback writes into this vector.
    std::vector<LogMessage> _log;
    SubscriptionBag _subscriptions;
};

TEST_F(ResourcesTest, LoadsAreCachedPerPath) {
    auto calls = std::make_shared<int>(0);
    ResourceStore store(FixturesDir() / "good");
    RegisterTextLoader(store, calls);

    auto first = store.Load<TextAsset>("notes/hello.txt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.Load<TextAsset>("notes/hello.txt"), first);
    EXPECT_EQ(store.Load<TextAsset>("notes/./hello.txt"), first); // the same resource, written differently
    EXPECT_EQ(store.Load<TextAsset>("notes/hello"), first);       // extension from the loader
    // Four loads under three spellings led to one loader call, so the spellings share one cache
    // entry.
    EXPECT_EQ(*calls, 1);

    auto tpl = store.LoadTemplate("button.json");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(store.LoadTemplate("button.json"), tpl);

    store.ClearCache();
    EXPECT_NE(store.Load<TextAsset>("notes/hello.txt"), nullptr);
    // The reload after clearing runs the loader a second time.
    EXPECT_EQ(*calls, 2);
}

TEST_F(ResourcesTest, MissingIsNullWithOneWarning) {
    auto calls = std::make_shared<int>(0);
    ResourceStore store(FixturesDir() / "good");
    RegisterTextLoader(store, calls);
    EXPECT_EQ(store.Load<TextAsset>("notes/nothing.txt"), nullptr);
    EXPECT_EQ(store.Load<TextAsset>("notes/nothing.txt"), nullptr);
    // A miss is found before a loader is involved, and it is remembered: the second request gives
    // null again without another warning.
    EXPECT_EQ(*calls, 0);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].Text.find("notes/nothing.txt"), std::string::npos);
    _log.clear();

    ContentIssues issues;
    EXPECT_EQ(store.LoadTemplate("nothing.json", &issues), nullptr);
    // The whole list is compared, so there must be exactly one issue. Its middle part, the place
    // inside the document, is empty because no document was read.
    EXPECT_EQ(issues, (ContentIssues{
                          {(FixturesDir() / "good/nothing.json").generic_string(), "", "file not found"}}));
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedAsMissing) {
    // Each of these names a file that exists, seen from the root.
    const auto good = FixturesDir() / "good";
    // Two ways up out of the root, one absolute path, and two spellings of the root itself.
    const std::string outside[] = {"../broken/a_scene.json", "notes/../../broken/a_scene.json",
                                   (good / "button.json").string(), "", "."};
    ResourceStore store(good);
    RegisterTextLoader(store);
    for (const auto& path : outside) {
        SCOPED_TRACE(path);
        EXPECT_EQ(store.LoadTemplate(path), nullptr);
        EXPECT_FALSE(store.Exists(path));
        EXPECT_FALSE(store.ReadText(path).has_value());
    }
    EXPECT_EQ(store.Load<TextAsset>("../good/notes/hello.txt"), nullptr);
    // Five paths and the text asset make six. The three calls on one path together add a single
    // warning.
    EXPECT_EQ(Warnings().size(), std::size(outside) + 1);
    // Inside the root, ".." and "." parts that stay inside are still refused: paths are canonical or nothing.
    EXPECT_EQ(ResourceStore::Normalize("notes/../button.json"), std::nullopt);
    // Here the "." part and the doubled slash are dropped, leaving one canonical spelling to serve
    // as the key.
    EXPECT_EQ(ResourceStore::Normalize("./notes//hello.txt"), "notes/hello.txt");
}

TEST_F(ResourcesTest, LoaderChoiceFollowsTheExtensionThenTheKind) {
    struct Blob {
        std::string From;
    };
    ResourceStore store(FixturesDir() / "good");
    // "any" is not an extension. It is registered first and still loses to ".txt", so the match
    // decides and not the order of registration.
    store.RegisterLoader<Blob>(
        "any", [](const std::filesystem::path&) { return std::make_shared<Blob>(Blob{"any"}); });
    store.RegisterLoader<Blob>(
        ".txt", [](const std::filesystem::path&) { return std::make_shared<Blob>(Blob{"txt"}); });
    EXPECT_EQ(store.Load<Blob>("notes/hello.txt")->From, "txt");
    EXPECT_EQ(store.Load<Blob>("button.json")->From, "any");
    // A type without a loader is a programming error and throws, unlike a missing file, which
    // gives null.
    EXPECT_THROW(store.Load<int>("button.json"), std::logic_error); // no loader for int at all
}

TEST_F(ResourcesTest, AFailingLoaderGivesNullAndIsAskedOnce) {
    int calls = 0;
    ResourceStore store(FixturesDir() / "good");
    store.RegisterLoader<TextAsset>(".txt",
                                    [&calls](const std::filesystem::path&) -> std::shared_ptr<TextAsset> {
                                        ++calls;
                                        throw std::runtime_error("corrupt");
                                    });
    EXPECT_EQ(store.Load<TextAsset>("notes/hello.txt"), nullptr);
    EXPECT_EQ(store.Load<TextAsset>("notes/hello.txt"), nullptr);
    // The exception doesn't leave Load, and the failure is cached like a result, so a corrupt file
    // isn't read again on each request.
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourcesTest, DefaultRootComesFromTheEnvironmentFirst) {
    const char* previous = std::getenv("QB_ASSETS_DIR");
    // Copied because the pointer from getenv may become invalid once the variable is set below.
    const std::string saved = previous ? previous : "";
    ::setenv("QB_ASSETS_DIR", "/some/where/assets", 1);
    EXPECT_EQ(Resources::DefaultRoot(), std::filesystem::path("/some/where/assets"));
    // Restored before the last check so that later tests in this process see the old environment.
    // A variable that was unset is removed again, which is not the same as leaving it empty.
    if (previous)
        ::setenv("QB_ASSETS_DIR", saved.c_str(), 1);
    else
        ::unsetenv("QB_ASSETS_DIR");
    // The answer follows the change at once, so the variable is read on each call and not
    // remembered.
    EXPECT_NE(Resources::DefaultRoot(), std::filesystem::path("/some/where/assets"));
}

} // namespace
} // namespace Engine::Testing
