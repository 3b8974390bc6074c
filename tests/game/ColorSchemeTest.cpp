// Colour schemes: each level's meshes take the material of the scheme the game manager picked
// for that level number.

#include "GameTestSupport.h"

#include "engine/display/DisplayTypes.h"
#include "engine/display/MeshRenderer.h"
#include "game/fight/ColorSchemeMaterialInfo.h"
#include "game/fight/SColorScheme.h"

#include <climits>

using namespace GameTest;
using Quillon::Common::App;
using Vellum::HyperCasualTemplate::Infos::ColorSchemeMaterialInfo;
using Vellum::HyperCasualTemplate::Systems::SColorScheme;

namespace {

// The real game manager with stand-ins for what it waits for, and the fight systems' object
// holding the colour-scheme system. The fixture's schemes have the ids 2, 0, 1 in that order;
// each level's ring holds the materials Blue, Red, Green for the ids 0, 1, 2.
class ColorSchemeTest : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        Engine::RegisterDisplayTypes(Engine::TypeRegistry::Global());
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        systems = Engine::GameObject::Create("App.Systems");
        systems->SetActive(false);
        systems->AddComponent<SColorScheme>();
        App::SetSystems(systems);

        managers = Engine::GameObject::Create("Managers");
        managers->SetActive(false);
        auto* config = managers->AddComponent<MConfig>();
        config->coreConfig = "configs/ColorSchemesCore.json";
        config->colorConfig = "configs/ColorSchemesColor.json";
        managers->AddComponent<MGame>();
        bag.Add(App::Common().Register(data));
        bag.Add(App::Common().Register(std::make_shared<CRateUs>()));
        bag.Add(App::Common().Register(std::make_shared<CCollection>()));
        modules.RegisterAll();
        managers->SetActive(true);
        game = App::Common().Resolve<CGame>();
    }
    void TearDown() override {
        Engine::GameObject::DestroyImmediate(managers);
        Engine::GameObject::DestroyImmediate(systems);
        App::SetSystems(nullptr);
        bag.Clear();
        ManagersTest::TearDown();
    }

    // The level's ring, with its material.
    std::string RingMaterial() const {
        auto* level = game->CurrentLevel.Value().Get();
        if (!level) return "no level";
        auto* ring = level->GetGameObject().Find("Ring");
        auto* mesh = ring ? ring->GetComponent<Engine::MeshRenderer>() : nullptr;
        return mesh && mesh->GetMaterial() ? mesh->GetMaterial()->Name() : "no material";
    }
    // What the player does between two levels, as far as the scheme is concerned: the level is
    // (re)loaded for the level number, then played.
    void PlayLevel(int levelNumber) {
        data->CurrentLevelNumber.SetValue(levelNumber);
        game->RestartLevel.Execute(true);
        Frames(1); // the previous level goes at the end of the frame
        game->StartGameplay.Execute();
    }
    void FinishLevel() {
        game->OnLevelCompleted.Execute(true);
        Frames(1);
    }

    Modules modules;
    std::shared_ptr<CData> data = std::make_shared<CData>();
    std::shared_ptr<CGame> game;
    Engine::GameObject* systems = nullptr;
    Engine::GameObject* managers = nullptr;
    Engine::SubscriptionBag bag;
};

} // namespace

TEST_F(ColorSchemeTest, EachLevelShowsTheMaterialOfItsLevelNumbersScheme) {
    ASSERT_NE(game, nullptr);
    struct Case {
        int levelNumber;
        const char* material; // of the scheme at (number mod 3), taken non-negative
    };
    const Case cases[] = {
        {0, "Green"}, {1, "Blue"},   {2, "Red"},  {3, "Green"}, {7, "Blue"},
        {-1, "Red"},  {-3, "Green"}, {-4, "Red"}, {-5, "Blue"}, {INT_MIN, "Blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelNumber);
        PlayLevel(c.levelNumber);
        const std::string material = RingMaterial();
        // Either ring template may have been drawn; its suffix names it.
        EXPECT_EQ(material.substr(0, material.size() - 1), c.material) << material;
        FinishLevel();
    }
}

TEST_F(ColorSchemeTest, PermanentAndLateInfosAreSwitchedButAlreadySwitchedOnesStayUntilTheNextLevel) {
    auto makeMesh = [](const std::string& name) {
        auto* object = Engine::GameObject::Create(name);
        object->SetActive(false);
        object->AddComponent<Engine::MeshRenderer>()->SetMaterial(
            std::make_shared<Engine::Material>("Unset"));
        auto* info = object->AddComponent<ColorSchemeMaterialInfo>();
        for (const char* m : {"Blue", "Red", "Green"})
            info->materials.push_back(std::make_shared<Engine::Material>(m));
        object->SetActive(true);
        return object->GetComponent<Engine::MeshRenderer>();
    };
    auto* permanent = makeMesh("Crowd");
    EXPECT_EQ(permanent->GetMaterial()->Name(), "Unset") << "no level running yet";

    PlayLevel(1); // scheme id 0
    EXPECT_EQ(permanent->GetMaterial()->Name(), "Blue");
    auto* late = makeMesh("Pooled"); // registers while the systems run
    EXPECT_EQ(late->GetMaterial()->Name(), "Blue");
    // A new scheme alone recolours nothing: the next level's start does.
    game->CurrentColorScheme.SetValue({1});
    EXPECT_EQ(permanent->GetMaterial()->Name(), "Blue");
    FinishLevel();

    PlayLevel(2); // scheme id 1
    EXPECT_EQ(permanent->GetMaterial()->Name(), "Red");
    EXPECT_EQ(late->GetMaterial()->Name(), "Red");
    FinishLevel();
}

TEST_F(ColorSchemeTest, ASchemeTheMaterialsDoNotCoverLeavesTheMeshAsItIs) {
    LogCapture log;
    auto* object = Engine::GameObject::Create("Short");
    object->AddComponent<Engine::MeshRenderer>()->SetMaterial(std::make_shared<Engine::Material>("Unset"));
    auto* info = object->AddComponent<ColorSchemeMaterialInfo>();
    info->materials = {std::make_shared<Engine::Material>("OnlyZero")};
    PlayLevel(0); // scheme id 2
    EXPECT_EQ(object->GetComponent<Engine::MeshRenderer>()->GetMaterial()->Name(), "Unset");
    EXPECT_TRUE(log.Contains("has no material for scheme 2")) << "content fault reported";
    FinishLevel();
}
