/*
 * Gives tests the levels listed in the core config as live object trees. SetUp registers the
 * types, points the resource root at the source tree's assets, puts the game contract in the
 * shared container and loads both configs, failing the test on any content issue. A test then
 * calls BuildLevels, which fills the shared list of level roots, and may step time with Frames.
 * TearDown destroys those roots before it releases the contract and restores the default root.
 */
#pragma once

// The shipped levels built from their files, with the game's types registered, the core and
// colour configs loaded and a game contract in the shared container.

#include "GameTestSupport.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/display/DisplayTypes.h"
#include "engine/physics/PhysicsComponentTypes.h"

#include <vector>

namespace GameTest {

class ShippedLevelsTest : public ::testing::Test {
protected:
    using CoreConfig = Vellum::HyperCasualTemplate::Configs::CoreConfig;
    using ColorConfig = Vellum::HyperCasualTemplate::Configs::ColorConfig;

    void SetUp() override {
        Vellum::HyperCasualTemplate::RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::RegisterDisplayTypes(Engine::TypeRegistry::Global());
        Engine::RegisterAnimationTypes(Engine::TypeRegistry::Global());
        Engine::RegisterPhysicsTypes(Engine::TypeRegistry::Global());
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "assets");
        bag.Add(Quillon::Common::App::Common().Register(game));
        Engine::ContentIssues issues;
        // The path is relative, so the resource root has to be set before this.
        core = Engine::ConfigAsset<CoreConfig>::Load("configs/CoreConfig.json", &issues);
        color = Engine::ConfigAsset<ColorConfig>::Load("configs/ColorConfig.json", &issues);
        EXPECT_TRUE(issues.empty());
    }
    void TearDown() override {
        // The levels go first, while the contract and the container their components may look to
        // still exist.
        for (auto* level : levels)
            Engine::GameObject::DestroyImmediate(level);
        bag.Clear();
        Quillon::Common::App::Common().Dispose();
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
    }
    // Every shipped level (at least `atLeast` of them), built from its file with every fault
    // reported.
    void BuildLevels(std::size_t atLeast = 1) {
        ASSERT_GE(core.levels.size(), atLeast);
        for (const auto& level : core.levels) {
            Engine::ContentIssues issues;
            auto* root = Engine::Instantiate(level.Path(), nullptr, &issues);
            for (const auto& issue : issues)
                ADD_FAILURE() << issue.ToString();
            // A failed assert leaves only BuildLevels, not the calling test. Levels built before
            // it are already in the list, so TearDown still destroys them.
            ASSERT_NE(root, nullptr) << level.Path();
            levels.push_back(root);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }

    Engine::Runtime rt;
    // One frame advances the clock by a sixtieth of a second, so Frames(60) is one second of game
    // time.
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    std::shared_ptr<CGame> game = std::make_shared<CGame>();
    Engine::SubscriptionBag bag;
    CoreConfig core;
    ColorConfig color;
    std::vector<Engine::GameObject*> levels;
};

} // namespace GameTest
