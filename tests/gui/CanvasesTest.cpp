/*
 * Checks the scaling and the single instance of the static canvas, and that the GUI contract
 * leaves the modules together with its scene. Each case, and each width in the table, builds its
 * own runtime, so objects do not carry over from one to the next.
 */
#include "GuiTestSupport.h"

#include "engine/display/Screen.h"
#include "gui/Canvases.h"

namespace {

using Vellum::Gui::Canvases::StaticCanvas;

TEST(StaticCanvasTest, ConstantPixelScalerFollowsTheScreenWidth) {
    struct Case {
        int width;
        float factor;
    };
    // The factor is the width over 1080: 720 / 1080 is 0.6667 and 1440 / 1080 is 1.3333.
    for (const Case c : {Case{720, 0.6667f}, Case{1080, 1.0f}, Case{1440, 1.3333f}}) {
        Engine::Runtime rt;
        Engine::HeadlessDriver driver(rt, 1.0 / 60);
        Engine::Screen::SetResolution(c.width, 1920);
        auto* object = Engine::GameObject::Create("StaticCanvas");
        object->AddComponent<Engine::Canvas>();
        // The scaler goes on before StaticCanvas, which reports a missing one as soon as it is
        // added, as the next case shows.
        auto* scaler = object->AddComponent<Engine::CanvasScaler>();
        object->AddComponent<StaticCanvas>();
        driver.Frame();
        EXPECT_NEAR(scaler->ScaleFactor(), c.factor, 1e-4f) << c.width;
        EXPECT_EQ(StaticCanvas::Instance(), object->GetComponent<StaticCanvas>());
    }
    // The resolution is static state, so it is put back for later tests.
    Engine::Screen::SetResolution(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
}

TEST(StaticCanvasTest, MissingScalerIsAnErrorAndASecondCanvasGoesAway) {
    Engine::Runtime rt;
    Engine::HeadlessDriver driver(rt, 1.0 / 60);
    GuiTest::LogCapture log;
    auto* first = Engine::GameObject::Create("First");
    first->AddComponent<StaticCanvas>();
    EXPECT_TRUE(log.Has("No CanvasScaler found"));
    // A Ref can be asked after destruction whether its object still exists, where a raw pointer
    // would dangle.
    Engine::Ref<Engine::GameObject> second = Engine::GameObject::Create("Second");
    second->AddComponent<StaticCanvas>();
    driver.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(StaticCanvas::Instance(), first->GetComponent<StaticCanvas>());
}

TEST(GuiManagerLifetime, ContractLeavesTheModulesWhenTheManagerIsGone) {
    {
        // The inner block ends the runtime's life before the last check. Nothing here unregisters
        // the contract by hand, so taking down the scene has to do it.
        Engine::Runtime rt;
        GuiTest::RegisterTestTypes();
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/gui/fixtures");
        ASSERT_NE(Engine::Instantiate("gui/GuiScene.json"), nullptr);
        EXPECT_NE(Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>(), nullptr);
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
    }
    EXPECT_EQ(Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>(), nullptr);
}

} // namespace
