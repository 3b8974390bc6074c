// The shipped levels: each loads and carries what a fight needs, the level list cycles inside
// itself and pays more as it goes, the levels look different from one another, and the
// winner's confetti falls over the ring once shown.

#include "ShippedLevelsFixture.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/display/DisplayTypes.h"
#include "engine/display/Light.h"
#include "engine/display/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/data/TypeRegistry.h"
#include "game/fight/ColorSchemeMaterialInfo.h"
#include "game/fight/LevelInfo.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

using namespace GameTest;
using Quillon::Common::App;
using Vellum::HyperCasualTemplate::Configs::ColorConfig;
using Vellum::HyperCasualTemplate::Configs::CoreConfig;
using Vellum::HyperCasualTemplate::Infos::ColorSchemeMaterialInfo;
using Vellum::HyperCasualTemplate::Infos::LevelInfo;

namespace {

using LevelsContentTest = ShippedLevelsTest;

// The object a level reference points at, which must lie inside that level.
Engine::GameObject* Inside(Engine::GameObject* level, Engine::GameObject* target, const char* field) {
    EXPECT_NE(target, nullptr) << field;
    if (target) EXPECT_TRUE(target->IsChildOf(*level)) << field << " points outside the level";
    return target;
}

// The fight's own types, once the game registers them: then every level must carry them.
const Engine::TypeEntry* FightType(const char* shortName) {
    return Engine::TypeRegistry::Global().Find(std::string("Vellum.HyperCasualTemplate.Infos.") + shortName);
}

bool Has(const Engine::GameObject& object, const Engine::TypeEntry& type) {
    for (auto* component : object.GetComponents<Engine::Component>())
        if (std::type_index(typeid(*component)) == type.CppType()) return true;
    return false;
}

std::string ColourText(const glm::vec4& c) {
    std::ostringstream out;
    out << c.r << ',' << c.g << ',' << c.b;
    return out.str();
}

} // namespace

TEST_F(LevelsContentTest, TheLevelListCyclesInsideItselfAndPaysMoreAsItGoes) {
    const int count = static_cast<int>(core.levels.size());
    ASSERT_GE(count, 10);
    EXPECT_GT(core.cyclingLevel, 0) << "the first levels are met only once";
    EXPECT_LT(core.cyclingLevel, count) << "the cycle draws from cyclingLevel to the end";
    ASSERT_GE(static_cast<int>(core.levelRewards.size()), count) << "every level has its own reward";
    for (std::size_t i = 1; i < core.levelRewards.size(); ++i)
        EXPECT_GT(core.levelRewards[i], core.levelRewards[i - 1]) << "reward " << i;
    EXPECT_GT(core.levelRewards.front(), 0);

    ASSERT_GE(color.colorSchemes.size(), 4u);
    for (std::size_t i = 0; i < color.colorSchemes.size(); ++i)
        EXPECT_EQ(color.colorSchemes[i].id, static_cast<int>(i)) << "scheme ids index the materials";
}

TEST_F(LevelsContentTest, EveryLevelCarriesWhatItsFightNeeds) {
    BuildLevels(10);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        auto* level = levels[i];
        SCOPED_TRACE(core.levels[i].Path());
        auto* info = level->GetComponent<LevelInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->showTutorial, i == 0) << "the tutorial finger shows on the first level only";
        if (i == 0) Inside(level, info->tutorFingerPos.Get(), "tutorFingerPos");

        // The fighters appear at their zones and walk toward each other to their marks.
        auto* spawn1 = level->Find("Spawn1");
        auto* spawn2 = level->Find("Spawn2");
        ASSERT_NE(spawn1, nullptr);
        ASSERT_NE(spawn2, nullptr);
        auto* mark1 = Inside(level, info->pointPosition1.Get(), "pointPosition1");
        auto* mark2 = Inside(level, info->pointPosition2.Get(), "pointPosition2");
        ASSERT_TRUE(mark1 && mark2);
        const float x1 = spawn1->GetTransform().LocalPosition().x, m1 = mark1->GetTransform().LocalPosition().x;
        const float m2 = mark2->GetTransform().LocalPosition().x, x2 = spawn2->GetTransform().LocalPosition().x;
        EXPECT_LT(x1, m1);
        EXPECT_LT(m1, m2);
        EXPECT_LT(m2, x2);
        EXPECT_GT(m2 - m1, 1.0f) << "room for two fighters between the marks";
        EXPECT_LT(x2 - x1, 6.0f) << "both zones inside the ropes";

        // A ring-side chair on each side, hidden until a chair carrier spawns.
        for (auto* chair : {Inside(level, info->chair1.Get(), "chair1"), Inside(level, info->chair2.Get(), "chair2")}) {
            ASSERT_NE(chair, nullptr);
            EXPECT_FALSE(chair->ActiveSelf());
            EXPECT_FALSE(chair->GetComponentsInChildren<Engine::MeshRenderer>(true).empty()) << "a chair to see";
        }
        EXPECT_LT(info->chair1->GetTransform().LocalPosition().x, 0.0f) << "the player's chair on the player's side";
        EXPECT_GT(info->chair2->GetTransform().LocalPosition().x, 0.0f);

        auto* confetti = Inside(level, info->CanvasConfetti.Get(), "CanvasConfetti");
        ASSERT_NE(confetti, nullptr);
        EXPECT_FALSE(confetti->ActiveSelf()) << "shown only when the player wins";
        EXPECT_NE(confetti->GetComponent<Engine::Animator>(), nullptr);

        // The developer's click targets, which players never see.
        for (const char* name : {"Win", "Lose"}) {
            auto* target = level->Find(name);
            ASSERT_NE(target, nullptr) << name;
            EXPECT_EQ(target->GetComponent<Engine::MeshRenderer>(), nullptr) << name;
        }
        ASSERT_NE(level->Find("Arena/Ring/Ground"), nullptr);
    }
}

// With the fight's types in the game, the levels carry them: the spawn zones, the click targets
// the camera's ray finds, chairs that rest in their place, and floors a beaten fighter lands on.
TEST_F(LevelsContentTest, WithTheFightsTypesEveryLevelIsReadyToFight) {
    const auto* zone = FightType("SpawnZoneInfo");
    const auto* clickable = FightType("Clickable");
    const auto* chairStarter = FightType("ChairStarter");
    if (!zone || !clickable || !chairStarter) GTEST_SKIP() << "the game does not register the fight's types yet";
    BuildLevels(10);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        auto* level = levels[i];
        SCOPED_TRACE(core.levels[i].Path());
        for (const char* name : {"Spawn1", "Spawn2"})
            EXPECT_TRUE(Has(*level->Find(name), *zone)) << name;
        for (const char* name : {"Win", "Lose"}) {
            EXPECT_TRUE(Has(*level->Find(name), *clickable)) << name;
            EXPECT_NE(level->Find(name)->GetComponent<Engine::Collider>(), nullptr) << name;
        }
        auto* info = level->GetComponent<LevelInfo>();
        for (auto* chair : {info->chair1.Get(), info->chair2.Get()}) {
            EXPECT_TRUE(Has(*chair, *chairStarter));
            auto* body = chair->GetComponent<Engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->IsKinematic());
            EXPECT_NE(chair->GetComponent<Engine::Collider>(), nullptr);
        }
        for (const char* floor : {"Arena/Ring/Mat", "Arena/Ring/Apron", "Arena/Ring/Ground"})
            EXPECT_NE(level->Find(floor)->GetComponent<Engine::Collider>(), nullptr) << floor;
    }
}

// The scheme meshes start in the scheme a level gets on its first pass, so the lobby shows the
// ring as the fight will; and no two levels share their look.
TEST_F(LevelsContentTest, TheLevelsLookDifferent) {
    BuildLevels(10);
    const std::size_t schemes = color.colorSchemes.size();
    ASSERT_GT(schemes, 0u);
    std::set<std::string> looks;
    std::vector<std::set<std::string>> dressings;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        auto* level = levels[i];
        SCOPED_TRACE(core.levels[i].Path());
        const std::size_t scheme = i % schemes;
        int switched = 0;
        for (auto* info : level->GetComponentsInChildren<ColorSchemeMaterialInfo>(true)) {
            auto* renderer = info->GetGameObject().GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_LT(scheme, info->materials.size());
            EXPECT_EQ(*renderer->GetMaterial(), *info->materials[scheme]) << info->GetGameObject().Path();
            ++switched;
        }
        EXPECT_GT(switched, 0);

        auto* post = level->Find("Arena/Ring/Post2");
        auto* key = level->Find("Arena/Lights/Key");
        auto* dressing = level->Find("Dressing");
        ASSERT_TRUE(post && key && dressing);
        std::set<std::string> pieces;
        for (auto* piece : dressing->Children())
            pieces.insert(piece->Name());
        EXPECT_GE(pieces.size(), 3u) << "set pieces besides the apron's skirt";
        const auto& light = key->GetComponent<Engine::Light>()->Color();
        std::string look = std::to_string(scheme) + "|" + ColourText(post->GetComponent<Engine::MeshRenderer>()->GetMaterial()->Color()) +
                           "|" + std::to_string(light.r) + "," + std::to_string(light.g) + "," + std::to_string(light.b);
        for (const auto& piece : pieces)
            look += "|" + piece;
        EXPECT_TRUE(looks.insert(look).second) << "another level looks the same: " << look;
        dressings.push_back(pieces);
    }
    // Set pieces of their own: no level's dressing is another's.
    for (std::size_t a = 0; a < dressings.size(); ++a)
        for (std::size_t b = a + 1; b < dressings.size(); ++b)
            EXPECT_NE(dressings[a], dressings[b]) << core.levels[a].Path() << " and " << core.levels[b].Path();
}

TEST_F(LevelsContentTest, TheWinnersConfettiFallsOverTheRingOnceShown) {
    BuildLevels(10);
    auto* confetti = levels.front()->GetComponent<LevelInfo>()->CanvasConfetti.Get();
    ASSERT_NE(confetti, nullptr);
    auto pieces = confetti->Children();
    ASSERT_GE(pieces.size(), 20u);
    auto heights = [&] {
        std::vector<float> y;
        for (auto* piece : pieces)
            y.push_back(piece->GetTransform().LocalPosition().y);
        return y;
    };
    confetti->SetActive(true);
    Frames(2);
    const auto before = heights();
    Frames(15);
    const auto after = heights();
    int fell = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_GE(after[i], 0.0f) << "above the mat";
        EXPECT_LE(after[i], 6.5f);
        if (after[i] < before[i]) ++fell;
    }
    // A few pieces start over at the top in that quarter second; the rest fall.
    EXPECT_GE(fell * 10, static_cast<int>(pieces.size()) * 8);
    std::set<float> spread(after.begin(), after.end());
    EXPECT_GT(spread.size(), pieces.size() / 2) << "the pieces fall at their own moments, not as one sheet";
}
