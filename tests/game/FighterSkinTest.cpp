/*
 * Checks that a fighter wears another look only while it is dressed and then gets its own back.
 * The fixture prepares two pooled fighters and selects a skin in the collection; one test runs
 * whole levels, in which spawning dresses the player, and the other calls the skin component
 * directly. Results are read back as renderer colours and the active flag of the mask. Both
 * fighters share one trunks material, so a colour written into it in place would show on the wrong
 * fighter too.
 */
#include "FightTestSupport.h"

#include "engine/display/MeshRenderer.h"
#include "game/fight/FighterSkin.h"
#include "game/managers/CCollection.h"

namespace FightTest {
namespace {

using Infos::FighterSkin;

constexpr glm::vec4 OwnTrunks{0.8f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 OwnBoots{0.1f, 0.1f, 0.1f, 1.0f};

// The box fighters dressed like the game's: trunks and boots (two renderers sharing the
// trunks material), a hidden "SkinMask" piece and the skin component. Each is put back in
// the pool, so the fight spawns these very objects.
class FighterSkinTest : public FightersTest {
protected:
    void SetUp() override {
        FightersTest::SetUp();
        // One instance serves four renderers, two on each fighter; the boots material below is
        // made anew for each fighter.
        auto trunks = std::make_shared<Engine::Material>();
        trunks->SetName("trunks");
        trunks->SetColor(OwnTrunks);
        for (const char* name : {"BoxFighter", "BoxFighterB"}) {
            Engine::GameObject* object = pool->Spawn(name);
            ASSERT_TRUE(object);
            auto boots = std::make_shared<Engine::Material>();
            boots->SetName("boots");
            boots->SetColor(OwnBoots);
            for (const char* part : {"TrunksFront", "TrunksBack"})
                Engine::GameObject::Create(part, object)->AddComponent<Engine::MeshRenderer>()->SetMaterial(trunks);
            Engine::GameObject::Create("Boots", object)->AddComponent<Engine::MeshRenderer>()->SetMaterial(boots);
            auto* mask = Engine::GameObject::Create("SkinMask", Engine::GameObject::Create("Head", object));
            mask->SetActive(false);
            object->AddComponent<FighterSkin>();
            // The order of the names fixes the indexes the tests rely on: 0 is BoxFighter, 1 is
            // BoxFighterB.
            spawned.emplace_back(object);
        }
        sharedTrunks = trunks;
        pool->DespawnAll();

        collection = std::make_shared<Managers::CCollection>();
        bag.Add(Quillon::Common::App::Common().Register(collection));
        auto item = std::make_shared<Managers::CollectionItem>();
        item->Id = 2;
        // No material built above is named "skinMask", so that colour entry has nothing to paint
        // here; the mask is shown through the separate list of pieces.
        item->Look.colors = {{"trunks", Engine::Color(0.2f, 0.3f, 0.9f)}, {"skinMask", Engine::Color(0.2f, 0.3f, 0.9f)}};
        item->Look.show = {"SkinMask"};
        collection->SelectedItem.SetValue(item);
    }

    static std::vector<glm::vec4> Colors(Engine::GameObject& fighter) {
        std::vector<glm::vec4> out;
        // The expected lists follow the order in which the parts were created: front trunks, back
        // trunks, boots. The mask has no renderer and adds no entry.
        for (auto* renderer : fighter.GetComponentsInChildren<Engine::MeshRenderer>(true))
            out.push_back(renderer->GetMaterial()->Color());
        return out;
    }
    static bool MaskShown(Engine::GameObject& fighter) { return fighter.Find("Head/SkinMask")->ActiveSelf(); }

    std::shared_ptr<Managers::CCollection> collection;
    std::shared_ptr<Engine::Material> sharedTrunks;
    std::vector<Engine::Ref<Engine::GameObject>> spawned;
};

TEST_F(FighterSkinTest, ThePlayerWearsTheSelectedSkinTheOpponentItsOwnLook) {
    const glm::vec4 blue{0.2f, 0.3f, 0.9f, 1.0f};
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    Engine::GameObject& player = level->firstCharacterInfo->GetGameObject();
    Engine::GameObject& enemy = level->secondCharacterInfo->GetGameObject();
    // The colour checks mean something only if the pool handed out the prepared objects, so
    // identity is settled first.
    ASSERT_EQ(&player, spawned[0].Get());
    ASSERT_EQ(&enemy, spawned[1].Get());
    EXPECT_EQ(Colors(player), (std::vector<glm::vec4>{blue, blue, OwnBoots}));
    EXPECT_TRUE(MaskShown(player));
    EXPECT_EQ(Colors(enemy), (std::vector<glm::vec4>{OwnTrunks, OwnTrunks, OwnBoots}));
    EXPECT_FALSE(MaskShown(enemy));
    // The material both fighters share is not the one that was recoloured.
    EXPECT_EQ(sharedTrunks->Color(), OwnTrunks);
    EndLevel(*level);

    // Next level the same objects swap sides: the former player fights in its own look.
    level = MakeLevel({"BoxFighterB"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    Engine::GameObject& player2 = level->firstCharacterInfo->GetGameObject();
    Engine::GameObject& enemy2 = level->secondCharacterInfo->GetGameObject();
    ASSERT_EQ(&player2, spawned[1].Get());
    ASSERT_EQ(&enemy2, spawned[0].Get());
    EXPECT_EQ(Colors(enemy2), (std::vector<glm::vec4>{OwnTrunks, OwnTrunks, OwnBoots}));
    EXPECT_FALSE(MaskShown(enemy2));
    // A repainted copy could have the right colour, so the material itself is compared: after
    // undressing, the trunks must use the shared instance again.
    for (auto* renderer : enemy2.GetComponentsInChildren<Engine::MeshRenderer>(true))
        if (renderer->GetMaterial()->Name() == "trunks") EXPECT_EQ(renderer->GetMaterial(), sharedTrunks);
    EXPECT_EQ(Colors(player2), (std::vector<glm::vec4>{blue, blue, OwnBoots}));
    EXPECT_TRUE(MaskShown(player2));
    EndLevel(*level);

    // Without a selected skin the player fights in its own look too.
    collection->SelectedItem.SetValue(nullptr);
    // BoxFighterB wore blue in the level just ended, so its own colours here show that the skin
    // comes off even when no other takes its place.
    level = MakeLevel({"BoxFighterB"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    Engine::GameObject& player3 = level->firstCharacterInfo->GetGameObject();
    EXPECT_EQ(Colors(player3), (std::vector<glm::vec4>{OwnTrunks, OwnTrunks, OwnBoots}));
    EXPECT_FALSE(MaskShown(player3));
}

// Wearing again replaces the earlier look instead of stacking on it.
TEST_F(FighterSkinTest, WearingAnotherLookTakesTheFirstOff) {
    auto* skin = spawned[0]->GetComponent<FighterSkin>();
    // The first look touches trunks, boots and mask, the second the trunks alone. What the second
    // leaves out must therefore return to the fighter's own state, not stay as the first left it.
    Configs::SkinLook first{{{"trunks", Engine::Color(0, 1, 0)}, {"boots", Engine::Color(0, 0, 1)}}, {"SkinMask"}};
    Configs::SkinLook second{{{"trunks", Engine::Color(1, 1, 0)}}, {}};
    skin->Wear(first);
    skin->Wear(second);
    EXPECT_EQ(Colors(*spawned[0]),
              (std::vector<glm::vec4>{{1, 1, 0, 1}, {1, 1, 0, 1}, OwnBoots}));
    EXPECT_FALSE(MaskShown(*spawned[0]));
    skin->TakeOff();
    EXPECT_EQ(Colors(*spawned[0]), (std::vector<glm::vec4>{OwnTrunks, OwnTrunks, OwnBoots}));
    EXPECT_FALSE(skin->Dressed());
}

} // namespace
} // namespace FightTest
