// The shipped levels' arena: every colour-scheme mesh covers every scheme of the shipped colour
// config, and the crowd's authored animator answers the cues the crowd raises.

#include "GameTestSupport.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/display/DisplayTypes.h"
#include "engine/display/MeshRenderer.h"
#include "game/fight/ColorSchemeMaterialInfo.h"
#include "game/fight/Spectators.h"

#include <string>
#include <vector>

using namespace GameTest;
using Quillon::Common::App;
using Vellum::HyperCasualTemplate::Configs::ColorConfig;
using Vellum::HyperCasualTemplate::Configs::CoreConfig;
using Vellum::HyperCasualTemplate::Infos::ColorSchemeMaterialInfo;
using Vellum::HyperCasualTemplate::Infos::Spectators;

namespace {

class ArenaContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vellum::HyperCasualTemplate::RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::RegisterDisplayTypes(Engine::TypeRegistry::Global());
        Engine::RegisterAnimationTypes(Engine::TypeRegistry::Global());
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "assets");
        bag.Add(App::Common().Register(game));
        Engine::ContentIssues issues;
        core = Engine::ConfigAsset<CoreConfig>::Load("configs/CoreConfig.json", &issues);
        color = Engine::ConfigAsset<ColorConfig>::Load("configs/ColorConfig.json", &issues);
        EXPECT_TRUE(issues.empty());
    }
    void TearDown() override {
        for (auto* level : levels)
            Engine::GameObject::DestroyImmediate(level);
        bag.Clear();
        App::Common().Dispose();
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
    }
    // Every shipped level, built as the game manager builds it.
    void BuildLevels() {
        ASSERT_FALSE(core.levels.empty());
        for (const auto& level : core.levels) {
            auto* root = Engine::Instantiate(level);
            ASSERT_NE(root, nullptr) << level.Path();
            levels.push_back(root);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }

    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    std::shared_ptr<CGame> game = std::make_shared<CGame>();
    Engine::SubscriptionBag bag;
    CoreConfig core;
    ColorConfig color;
    std::vector<Engine::GameObject*> levels;
};

} // namespace

TEST_F(ArenaContentTest, EveryColourSchemeMeshHasAMaterialForEverySchemeOfTheColourConfig) {
    LogCapture log;
    BuildLevels();
    ASSERT_FALSE(color.colorSchemes.empty());
    int meshes = 0;
    for (auto* level : levels)
        for (auto* info : level->GetComponentsInChildren<ColorSchemeMaterialInfo>(true)) {
            ++meshes;
            auto* renderer = info->GetGameObject().GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << info->GetGameObject().Path();
            for (const auto& scheme : color.colorSchemes) {
                SCOPED_TRACE(info->GetGameObject().Path() + " scheme " + std::to_string(scheme.id));
                ASSERT_GE(scheme.id, 0);
                ASSERT_LT(scheme.id, static_cast<int>(info->materials.size()));
                info->SetColorScheme(scheme.id);
                EXPECT_EQ(renderer->GetMaterial(), info->materials[static_cast<std::size_t>(scheme.id)]);
            }
        }
    EXPECT_GT(meshes, 0) << "the arena changes colour with the scheme";
    EXPECT_FALSE(log.Contains("[ColorSchemeMaterialInfo]"));
}

TEST_F(ArenaContentTest, TheAuthoredCrowdIdlesCheersAfterAHitAndCelebratesTheEnd) {
    LogCapture log;
    BuildLevels();
    Frames(2);
    std::vector<Spectators*> crowds;
    for (auto* level : levels)
        for (auto* crowd : level->GetComponentsInChildren<Spectators>(true))
            crowds.push_back(crowd);
    ASSERT_FALSE(crowds.empty());
    EXPECT_FALSE(log.Contains("[Spectators]")) << "every crowd's animator has what the crowd drives";
    auto state = [](const Spectators* crowd) { return crowd->anim->GetCurrentAnimatorStateInfo(0).Name; };
    std::vector<std::string> idles;
    for (auto* crowd : crowds) {
        idles.push_back(state(crowd));
        EXPECT_EQ(idles.back().rfind("Idle", 0), 0u) << idles.back();
    }

    game->KikAction.SetValue("Kik");
    Frames(30);
    for (auto* crowd : crowds)
        EXPECT_EQ(state(crowd).rfind("Cheer", 0), 0u) << state(crowd);
    game->KikAction.SetValue("Idle");
    Frames(90); // the cheer ends a second after the cue, then fades back
    for (std::size_t i = 0; i < crowds.size(); ++i)
        EXPECT_EQ(state(crowds[i]), idles[i]) << "back to the idle it drew";

    game->Game_State.SetValue("SessionFinishLos");
    Frames(30);
    for (auto* crowd : crowds)
        EXPECT_EQ(state(crowd), "Win");
}
