// The game's config assets: lookups, how they are read, and the content rules checked before
// the game starts.

#include "GameTestSupport.h"

#include "engine/data/CheckAssets.h"
#include "engine/data/ConfigAsset.h"
#include "game/configs/ConfigChecks.h"

#include <algorithm>

using namespace GameTest;
using namespace Vellum::HyperCasualTemplate::Configs;

TEST(ConfigLookups, SkinPriceByUnlockedCountStopsAtTheLastPrice) {
    CollectionConfig page;
    page.skinPrices = {100, 200, 300};
    // Counts 3 and 50 lie past the last index and are held at 300, while -1 is held at the first
    // price. The counts between them index the list directly.
    const std::pair<int, int> cases[] = {{0, 100}, {1, 200}, {2, 300}, {3, 300}, {50, 300}, {-1, 100}};
    for (auto [unlocked, price] : cases)
        EXPECT_EQ(page.GetSkinItemPrice(unlocked), price) << unlocked;
    // A page with no prices answers 0 instead of reading from an empty list.
    EXPECT_EQ(CollectionConfig{}.GetSkinItemPrice(0), 0);
}

TEST(ConfigLookups, GunFireRateIsBasePlusStepTimesLevel) {
    UpgradesConfig upgrades;
    // The first two numbers of an entry are the base and the step. Entry 0 at level 4 gives 1.5 +
    // 0.25 * 4 = 2.5, and entry 1 at level 3 gives 10 + 2 * 3 = 16.
    upgrades.upgrades = {{1.5f, 0.25f, {}}, {10, 2, {}}};
    EXPECT_FLOAT_EQ(upgrades.GetGunFireRate(0, 0), 1.5f);
    EXPECT_FLOAT_EQ(upgrades.GetGunFireRate(0, 4), 2.5f);
    EXPECT_FLOAT_EQ(upgrades.GetGunFireRate(1, 3), 16.0f);
    // Index 2 is past the two entries, and the answer is 0 rather than a read out of range.
    EXPECT_FLOAT_EQ(upgrades.GetGunFireRate(2, 3), 0.0f);
}

// Adds nothing to ManagersTest but a suite name. The tests read the global resource store without
// setting it up themselves, so they rely on the base fixture for its root and loaders.
class ConfigAssetTest : public ManagersTest {};

TEST_F(ConfigAssetTest, FixtureAssetsReadIntoTheirTypes) {
    // One list collects the problems of all three loads, so a single check covers them.
    Engine::ContentIssues issues;
    auto& store = Engine::Resources::Store();
    const auto core = LoadCheckedConfig<CoreConfig>(store, "configs/CoreConfig.json", issues);
    const auto sound = LoadCheckedConfig<SoundConfig>(store, "configs/SoundConfig.json", issues);
    const auto page = LoadCheckedConfig<CollectionConfig>(store, "configs/CollectionPage1.json", issues);
    // Fatal, so the indexing below is not reached with lists that were only partly read.
    ASSERT_TRUE(issues.empty()) << Engine::ToString(issues);
    EXPECT_EQ(core.levels.size(), 10u);
    EXPECT_EQ(core.cyclingLevel, 4);
    EXPECT_FLOAT_EQ(core.continueButtonDelayTime, 1.5f); // not written: the new-asset value
    EXPECT_EQ(core.timeSession, 10);
    EXPECT_EQ(sound.soundClips.size(), 5u);
    EXPECT_EQ(sound.soundClips[2].Type(), Vellum::HyperCasualTemplate::Managers::SoundType::ButtonClick);
    EXPECT_EQ(sound.soundClips[2].Clip().Path(), "sounds/click.wav");
    // A sound entry may leave its clip empty: this one does, and the load still reported no issue.
    EXPECT_TRUE(sound.soundClips[3].Clip().Empty());
    EXPECT_EQ(page.skinItemConfigs[3].weight, 3);
}

TEST_F(ConfigAssetTest, AConsumerStartingFirstReceivesAllFiveValues) {
    std::shared_ptr<CConfig> received;
    // The lambda is called on the spot, so "wait" holds the running coroutine, not the lambda. The
    // target comes in as a parameter because parameters are kept in the coroutine's frame, whereas
    // captures would die with the temporary lambda at the end of this statement, before the
    // coroutine resumes.
    auto wait = [](std::shared_ptr<CConfig>& out) -> Engine::Awaitable<> {
        out = co_await Quillon::Common::App::Common().ResolveAsync<CConfig>();
    }(received);
    EXPECT_EQ(received, nullptr);
    auto* object = Engine::GameObject::Create("Config");
    // The object is already active, so the component starts inside this call, registers its
    // contract and resumes the waiting coroutine. No frame has to run before the checks.
    object->AddComponent<MConfig>();
    ASSERT_NE(received, nullptr);
    EXPECT_NE(received->CoreConfig.Value(), nullptr);
    EXPECT_NE(received->ColorConfig.Value(), nullptr);
    EXPECT_EQ(received->CollectionPages().size(), 1u);
    EXPECT_NE(received->UpgradeConfig.Value(), nullptr);
    EXPECT_NE(received->QualityConfig.Value(), nullptr);
    EXPECT_EQ(received->Core().levelRewards, std::vector<int>({10, 20, 30}));
    Engine::GameObject::DestroyImmediate(object);
    // Destroying the component withdraws the contract from the container, even though "received"
    // still shares ownership of the object.
    EXPECT_EQ(Quillon::Common::App::Common().Resolve<CConfig>(), nullptr);
}

TEST_F(ConfigAssetTest, BrokenGameConfigsAreReportedWithFileAndPath) {
    const auto dir = Fixtures() / "broken";
    const auto issues = Engine::CheckAssets(dir);
    std::vector<std::string> lines;
    // Normalised with forward slashes, so the prefix compares equal on every platform. The closing
    // slash keeps out a sibling folder whose name merely begins with "configs".
    const std::string configs = (dir / "configs").lexically_normal().generic_string() + "/";
    // Issues from elsewhere under the broken folder are left out here.
    for (const auto& issue : issues)
        if (issue.File.starts_with(configs)) lines.push_back(issue.ToString());
    const std::vector<std::string> expected = {
        configs + "BadMember.json: upgrades[0].step: unknown field \"step\"",
        configs + "BadPage.json: skinItemConfigs[1].weight: a skin's weight must be positive, got 0",
        configs + "BadPage.json: skinItemConfigs[2].weight: a skin's weight must be positive, got -1",
        configs + "BadPage.json: skinPrices: the list is empty: the game needs at least one price",
        configs + "EmptyLists.json: levels: the list is empty: the game needs at least one level template",
        configs + "EmptyLists.json: levelRewards: the list is empty: the game needs at least one reward",
        configs + "EmptyPage.json: skinItemConfigs: the list is empty: the game needs at least one skin on "
                  "every page",
        configs +
            "NoSchemes.json: colorSchemes: the list is empty: the game needs at least one colour scheme",
        configs + "SoundGaps.json: soundClips: no entry for the sound type \"FlipperClick\"",
        configs + "SoundGaps.json: cues[0].clips[0].volume: a volume is from 0 to 1, got 2.000000",
        configs + "SoundGaps.json: cues[1].name: a second cue named \"hit\"",
        configs + "SoundGaps.json: cues[2].name: a cue needs a name",
        configs + "SoundGaps.json: cues[2].clips: a cue needs at least one clip",
    };
    // Each expected line is looked up by itself, so the order of the report does not matter and a
    // failure names the missing line.
    for (const auto& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "missing: " << line << "\n"
                                                                            << Engine::ToString(issues);
    // With every expected line found and all of them different, an equal count of 13 rules out
    // extra reports. A new broken file in this folder needs its lines added above.
    EXPECT_EQ(lines.size(), expected.size()) << Engine::ToString(issues);
}

TEST_F(ConfigAssetTest, TheShippedAssetsAndTheFixturesPassTheGameChecks) {
    Engine::ResourceStore shipped(std::filesystem::path(QB_SOURCE_DIR) / "assets");
    // A separate store leaves the global one and its root untouched, but it has to be given the
    // loaders before it can read anything.
    shipped.CopyLoadersFrom(Engine::Resources::Store());
    EXPECT_TRUE(CheckGameConfigs(shipped).empty()) << Engine::ToString(CheckGameConfigs(shipped));
    EXPECT_TRUE(CheckGameConfigs(Engine::Resources::Store()).empty())
        << Engine::ToString(CheckGameConfigs(Engine::Resources::Store()));
    Engine::ResourceStore broken(Fixtures() / "broken");
    broken.CopyLoadersFrom(Engine::Resources::Store());
    // This folder also lacks files the game loads by name, so the list holds more than rule
    // violations and is searched for two samples instead of compared whole.
    const auto issues = CheckGameConfigs(broken);
    // The rules, and the game's own files that are not there.
    EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const auto& i) {
        return i.Path == "levels" && i.File.ends_with("configs/EmptyLists.json");
    }));
    EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const auto& i) {
        // A missing file comes back as an issue like any other; the check goes on and reports the
        // rest.
        return i.File.ends_with("configs/CoreConfig.json") && i.Message == "file not found";
    }));
}
