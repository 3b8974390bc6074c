// The shipped levels' arena: every colour-scheme mesh covers every scheme of the shipped colour
// config, and the crowd's authored animator answers the cues the crowd raises.

#include "ShippedLevelsFixture.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/display/DisplayTypes.h"
#include "engine/display/MeshRenderer.h"
#include "game/fight/ColorSchemeMaterialInfo.h"
#include "game/fight/Crowd.h"

#include <string>
#include <vector>

using namespace GameTest;
using Quillon::Common::App;
using Vellum::HyperCasualTemplate::Configs::ColorConfig;
using Vellum::HyperCasualTemplate::Configs::CoreConfig;
using Vellum::HyperCasualTemplate::Infos::ColorSchemeMaterialInfo;
using Vellum::HyperCasualTemplate::Infos::Spectators;

namespace {

using ArenaContentTest = ShippedLevelsTest;

} // namespace

TEST_F(ArenaContentTest, EveryColourSchemeMeshHasAMaterialForEverySchemeOfTheColourConfig) {
    // Capturing starts before the levels are built, so messages logged during building count in
    // the final check too.
    LogCapture log;
    BuildLevels();
    ASSERT_FALSE(color.colorSchemes.empty());
    int meshes = 0;
    for (auto* level : levels)
        for (auto* info : level->GetComponentsInChildren<ColorSchemeMaterialInfo>(true)) {
            // Counted because the loops would pass without checking anything if no level had such
            // a mesh.
            ++meshes;
            auto* renderer = info->GetGameObject().GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << info->GetGameObject().Path();
            for (const auto& scheme : color.colorSchemes) {
                SCOPED_TRACE(info->GetGameObject().Path() + " scheme " + std::to_string(scheme.id));
                // A scheme's id is used directly as an index into the materials, so it must lie
                // between 0 and the size minus one. These are ASSERTs so that the test stops
                // before indexing out of range.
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
    // Reads the name of the state the animator is in on its first layer.
    auto state = [](const Spectators* crowd) { return crowd->anim->GetCurrentAnimatorStateInfo(0).Name; };
    // Kept in the same order as the crowds, so that each one can later be compared with its own
    // idle.
    std::vector<std::string> idles;
    for (auto* crowd : crowds) {
        idles.push_back(state(crowd));
        // Searching backwards from position 0 makes this a prefix test: any state whose name
        // begins with "Idle" will do, since crowds may differ.
        EXPECT_EQ(idles.back().rfind("Idle", 0), 0u) << idles.back();
    }

    // The crowd is never called directly; it has to react to the change of this game value.
    game->KikAction.SetValue("Kik");
    Frames(30);
    for (auto* crowd : crowds)
        EXPECT_EQ(state(crowd).rfind("Cheer", 0), 0u) << state(crowd);
    game->KikAction.SetValue("Idle");
    Frames(90); // the cheer ends a second after the cue, then fades back
    for (std::size_t i = 0; i < crowds.size(); ++i)
        EXPECT_EQ(state(crowds[i]), idles[i]) << "back to the idle it drew";

    // The end of the session is announced through the game state, and here a single state name is
    // expected of every crowd, so the whole name is compared.
    game->Game_State.SetValue("SessionFinishLos");
    Frames(30);
    for (auto* crowd : crowds)
        EXPECT_EQ(state(crowd), "Win");
}
