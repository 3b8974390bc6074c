// The shipped levels' own pieces of the level flow: chairs hidden until a fighter needs one,
// the confetti waiting for a win, and the win and lose objects as developer shortcuts only.

#include "GameTestSupport.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/display/DisplayTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "game/fight/LevelInfo.h"

namespace {

using namespace Vellum::HyperCasualTemplate;

// Uses the shipped assets instead of the fixtures, and a plain TEST, so it sets up the runtime,
// types and resource root itself and undoes the container and root at the end.
TEST(LevelContent, EveryShippedLevelHasItsChairsConfettiAndDeveloperShortcuts) {
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    auto& registry = Engine::TypeRegistry::Global();
    RegisterGameTypes(registry);
    Engine::RegisterDisplayTypes(registry);
    Engine::RegisterAnimationTypes(registry);
    Engine::RegisterPhysicsTypes(registry);
    Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "assets");
    auto game = std::make_shared<Managers::CGame>();
    Engine::SubscriptionBag bag;
    bag.Add(Quillon::Common::App::Common().Register(game));
    Engine::ContentIssues issues;
    const auto core = Engine::ConfigAsset<Configs::CoreConfig>::Load("configs/CoreConfig.json", &issues);
    ASSERT_TRUE(issues.empty());
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(core.levels.empty());
    for (const auto& path : core.levels) {
        SCOPED_TRACE(path.Path());
        Engine::GameObject* root = Engine::Instantiate(path);
        ASSERT_NE(root, nullptr);
        auto* level = root->GetComponent<Infos::LevelInfo>();
        ASSERT_NE(level, nullptr);
        // The registration is checked after one frame; the game module went into the container
        // before the loop, so it is there when a level comes up.
        driver.Frame();
        ASSERT_TRUE(level->IsRegistered());
        for (const auto& chair : {level->chair1, level->chair2}) {
            // Stops here on an unset reference, before the next line uses it.
            ASSERT_TRUE(chair);
            EXPECT_FALSE(chair->ActiveSelf());
        }
        ASSERT_TRUE(level->CanvasConfetti);
        EXPECT_FALSE(level->CanvasConfetti->ActiveSelf());
        for (const auto& shortcut : {level->winObj, level->loseObj}) {
            ASSERT_TRUE(shortcut);
            EXPECT_TRUE(shortcut->devOnly);
            EXPECT_NE(shortcut->GetGameObject().GetComponentInChildren<Engine::Collider>(), nullptr);
        }
        // The loop above would also pass with both fields set to the same shortcut.
        EXPECT_NE(level->winObj.Get(), level->loseObj.Get());
        // Removes the level at once, so the next path is checked without this one in the scene.
        Engine::GameObject::DestroyImmediate(root);
    }
    // Lets go of the game's registration before the container itself is disposed.
    bag.Clear();
    Quillon::Common::App::Common().Dispose();
    Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
}

} // namespace
