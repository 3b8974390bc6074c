/*
 * Runs fights frame by frame without the real managers. A test makes a level, which is published
 * on the game contract, and then Round writes the outcome into that level and raises "StartFight".
 * The fighters' system answers through the same Game_State value, and Round steps frames until
 * "RoundComplete" comes back. Frames have a fixed length and the random seed is set for each test,
 * so a fight repeats exactly. A test with several levels calls EndLevel between them, because the
 * pool and the panel outlive a level.
 */
#pragma once

// A ring for the fighters' tests: the game and data contracts, the game's pool holding two
// box fighters, a level with two spawn zones and marks, the health-bar panel, a floor, and
// the fighters' system on an inactive systems root, enabled by the test.

#include "common/App.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/DisplayTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/ObjectPool.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/fight/AnimationInfo.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/CharactersInfo.h"
#include "game/fight/LevelInfo.h"
#include "game/fight/SCharacterControlls.h"
#include "game/fight/SpawnZoneInfo.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/MGame.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace FightTest {

using namespace Vellum::HyperCasualTemplate;
using Infos::CharactersInfo;
using Infos::LevelInfo;
using Systems::SCharacterControlls;

// The damage labels the fight asked to show, player (true) or opponent (false).
struct ShowDamageLog {
    // The callback captures this object's address, so the log must stay where it was created and
    // must not be copied or moved.
    explicit ShowDamageLog(Managers::CGame& game)
        : sub(game.ShowDamageInBarPanel.Subscribe([this](bool isPlayer) { values.push_back(isPlayer); })) {}
    std::vector<bool> values;
    // Declared after the list, so it is destroyed first and the callback cannot run on a dead
    // vector.
    Engine::Subscription sub;
};

// The resource root, random seed and preference store are shared by the whole process, so SetUp
// sets them anew for each test. TearDown disposes the contracts and restores the default root.
class FightersTest : public ::testing::Test {
protected:
    static constexpr double Dt = 1.0 / 60;

    void SetUp() override {
        auto& registry = Engine::TypeRegistry::Global();
        // All types are registered before the first template is loaded, as the fighters' files
        // name components from these groups.
        Engine::RegisterPhysicsTypes(registry);
        Engine::RegisterAnimationTypes(registry);
        Engine::RegisterServiceTypes(registry);
        Engine::RegisterDisplayTypes(registry);
        RegisterGameTypes(registry);
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/game/fixtures");
        Engine::Random::InitState(7);
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());

        game = std::make_shared<Managers::CGame>();
        data = std::make_shared<Managers::CData>();
        bag.Add(Quillon::Common::App::Common().Register(game));
        bag.Add(Quillon::Common::App::Common().Register(data));
        // Needs both the data contract and the preference store set up above, since it writes to
        // each.
        SetStats(25, 100);

        // Created under the game manager's own pool name, so code that looks the pool up by that
        // name finds this one.
        pool = &Engine::SpawnPool::Create(Managers::MGame::PoolName);
        for (const char* path : {"fighters/BoxFighter.json", "fighters/BoxFighterB.json"}) {
            auto tpl = Engine::TemplateRef::Load(path);
            ASSERT_TRUE(tpl) << path;
            pool->AddTemplate(tpl, 0);
        }

        auto* floor = Engine::GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height of the
        // zones and marks.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});

        MakePanel();
        systems = Engine::GameObject::Create("Systems");
        // Kept inactive while the component is added and activated last, when the contracts, pool
        // and panel already exist.
        systems->SetActive(false);
        fighters = systems->AddComponent<SCharacterControlls>();
        systems->SetActive(true);
    }

    void TearDown() override {
        Quillon::Common::App::Common().Dispose();
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
    }

    // Stored attack and health, as the data manager leaves them.
    void SetStats(int attack, int health) {
        data->Attack.SetValue(attack);
        data->Health.SetValue(health);
        // Health is kept in two places, the contract and the preferences, and both must agree.
        // Attack goes to the contract alone.
        Engine::Preferences::Store().SetInt("Health", health);
    }

    void MakePanel() {
        auto* object = Engine::GameObject::Create("BarPanel");
        // The panel is never activated here. A test that needs it shown has to do so itself.
        object->SetActive(false);
        panel = object->AddComponent<Infos::BarPanelInfo>();
        auto image = [&](const char* name) {
            auto* image = Engine::GameObject::Create(name, object)->AddComponent<Engine::Image>();
            // 1 is a full bar, the value EndLevel also restores.
            image->SetFillAmount(1);
            return image;
        };
        auto text = [&](const char* name) {
            auto* label = Engine::GameObject::Create(name, object)->AddComponent<Engine::Text>();
            label->GetGameObject().SetActive(false);
            return label;
        };
        panel->playerBarImage = image("PlayerBar");
        panel->enemyBarImage = image("EnemyBar");
        panel->playerDamage = text("PlayerDamage");
        panel->enemyDamage = text("EnemyDamage");
        panel->hpNumsPlayer = text("PlayerHp");
        panel->hpNumsEnemy = text("EnemyHp");
        // Published after all the fields are filled, so whoever receives the panel finds it
        // complete.
        game->BarPanel.SetValue(panel);
    }

    // A level whose zones list the given templates; it registers at once.
    LevelInfo* MakeLevel(std::vector<std::string> playerZone, std::vector<std::string> enemyZone) {
        auto* root = Engine::GameObject::Create("Level");
        // The level is put together while inactive, so its components do not start before their
        // zones and marks are set.
        root->SetActive(false);
        auto* info = root->AddComponent<LevelInfo>();
        auto zone = [&](const char* name, glm::vec3 at, std::vector<std::string> names) {
            // Zones and marks are children of the level: their positions are relative to it, and
            // destroying the level removes them too.
            auto* object = Engine::GameObject::Create(name, root);
            object->GetTransform().SetLocalPosition(at);
            auto* z = object->AddComponent<Infos::SpawnZoneInfo>();
            z->prefabNamesLow = std::move(names);
            return z;
        };
        auto mark = [&](const char* name, glm::vec3 at) {
            auto* object = Engine::GameObject::Create(name, root);
            object->GetTransform().SetLocalPosition(at);
            return object;
        };
        // The sides mirror each other. Each fighter has 2.5 units from its zone to its mark, and
        // the marks stand 3 units apart.
        info->spawnPoint1 = zone("Spawn1", {-4, 0, 0}, std::move(playerZone));
        info->spawnPoint2 = zone("Spawn2", {4, 0, 0}, std::move(enemyZone));
        info->pointPosition1 = mark("Mark1", {-1.5f, 0, 0});
        info->pointPosition2 = mark("Mark2", {1.5f, 0, 0});
        // Set before the level is activated, so anything that runs on activation already finds it
        // as the current level.
        game->CurrentLevel.SetValue(info);
        root->SetActive(true);
        return info;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }
    // Adding a half rounds to the nearest frame. Without it a quotient such as 29.999 would be cut
    // to 29 instead of the 30 frames in half a second.
    void Seconds(double s) { Frames(static_cast<int>(s / Dt + 0.5)); }

    void State(const std::string& state) { game->Game_State.SetValue(state); }

    // A round in which the given sides answered right; runs until its "RoundComplete".
    void Round(LevelInfo& level, bool player, bool enemy) {
        // The outcome has to be in the level before "StartFight" is raised, because the fight acts
        // on it from then on. Both sides may be right, or neither.
        level.playerWinRound = player;
        level.enemyWinRound = enemy;
        State("StartFight");
        // The limit of 600 frames, 10 seconds of game time, turns a stuck fight into a failed
        // check instead of an endless loop.
        for (int i = 0; i < 600 && game->Game_State.Value() != "RoundComplete"; ++i)
            driver.Frame();
        // A fatal check inside a helper leaves only the helper, so the calling test still carries
        // on after a failure here.
        ASSERT_EQ(game->Game_State.Value(), "RoundComplete");
        Seconds(0.5);
    }

    // What the level's end leaves: "Finish", everything back in the pool, the bars refilled.
    void EndLevel(LevelInfo& level) {
        State("Finish");
        // The fighters go back to the pool before their level is destroyed, so the next level
        // starts with none in use.
        pool->DespawnAll();
        // The reference passed in is dead from here on; the caller must not use the level again.
        Engine::GameObject::DestroyImmediate(&level.GetGameObject());
        panel->playerBarImage->SetFillAmount(1);
        panel->enemyBarImage->SetFillAmount(1);
        // An empty state makes the first state of the next level a real change.
        State("");
    }

    static bool SameYaw(const Engine::Transform& t, float degrees) {
        const glm::quat expected = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so the limit allows about half
        // a degree. Any pitch or roll beyond that fails as well.
        return std::abs(glm::dot(t.LocalRotation(), expected)) > 1.0f - 1e-5f;
    }

    static std::string TextOf(const Engine::Ref<Engine::Text>& label) { return label->GetText(); }

    // Comes before the driver, which refers to it, and is destroyed after all the members below.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, Dt};
    std::shared_ptr<Managers::CGame> game;
    std::shared_ptr<Managers::CData> data;
    Engine::SubscriptionBag bag;
    Engine::SpawnPool* pool = nullptr;
    Infos::BarPanelInfo* panel = nullptr;
    Engine::GameObject* systems = nullptr;
    SCharacterControlls* fighters = nullptr;
};

} // namespace FightTest
