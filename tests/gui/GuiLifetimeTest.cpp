#include "GuiTestSupport.h"

#include "gui/CGUI.h"
#include "gui/GuiController.h"
#include "gui/GuiType.h"
#include "gui/Modal.h"

#include <functional>

using namespace GuiTest;
using Vellum::Gui::DisplayMode;
using Vellum::Gui::GuiControllerBase;
using Vellum::Gui::GuiManager;
using Vellum::Gui::GuiType;

namespace {
class GuiLifetimeTest : public GuiSceneTest {};
} // namespace

// A shown GUI whose object other code destroys leaves the stack; nothing reaches the dead
// controller, whichever operation reads the stack next.
TEST_F(GuiLifetimeTest, DestroyedGuiIsDroppedWhenTheStackIsRead) {
    struct Case {
        const char* name;
        std::function<void(GuiManager&)> read;
    };
    const Case cases[] = {
        {"CloseAllDialogs", [](GuiManager& m) { m.CloseAllDialogs(); }},
        {"GetCurrentMaxSortingOrder", [](GuiManager& m) { (void)m.GetCurrentMaxSortingOrder(); }},
        {"HasOpenWindows", [](GuiManager& m) { (void)m.HasOpenWindows(); }},
        {"back key", [](GuiManager& m) { m.OnAndroidBackButtonPressed(); }},
        {"CloseAll", [](GuiManager& m) { m.CloseAll(); }},
        {"CloseAllExcept", [](GuiManager& m) { m.CloseAllExcept({}); }},
        {"ImmediatelyCloseAllExcept", [](GuiManager& m) { m.ImmediatelyCloseAllExcept({}); }},
        {"TryGet", [](GuiManager& m) { (void)m.TryGet(GuiType::Of<ConfirmTestDialog>()); }},
        {"another dialog",
         [](GuiManager& m) { (void)m.Show<ConfirmTestDialog>(DisplayMode::DialogAddFront); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
        auto* first = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
        auto* doomed = manager->Show<ConfirmTestDialog>(DisplayMode::Dialog);
        ASSERT_TRUE(screen && first && doomed);
        driver.RunFrames(30);
        Engine::GameObject::DestroyImmediate(&doomed->GetGameObject());

        c.read(*manager);
        driver.RunFrames(60);
        for (auto* live : Stack())
            EXPECT_NE(live, nullptr);
        EXPECT_LE(Stack().size(), 3u);

        manager->ImmediatelyCloseAllExcept({});
        driver.RunFrames(60);
        EXPECT_TRUE(Stack().empty());
    }
}

// The blocker and the controllers hold the manager weakly: a manager destroyed first leaves
// them with no manager rather than a dangling one.
TEST_F(GuiLifetimeTest, ControllersAndBlockerForgetADestroyedManager) {
    auto* dialog = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    ASSERT_NE(dialog, nullptr);
    auto* controller = dynamic_cast<Vellum::Gui::GuiController*>(dialog);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Manager(), manager);
    auto* modal = manager->ModalObject();
    ASSERT_NE(modal, nullptr);
    Engine::GameObject::DestroyImmediate(manager);
    manager = nullptr;
    EXPECT_EQ(controller->Manager(), nullptr);
    if (auto* blocker = modal->GetComponent<Vellum::Gui::Modal>())
        blocker->OnClicked(); // closes nothing, crashes nothing
}

// The manager's contract does not outlive it: once the manager is destroyed, CGUI no longer
// points at it and is no longer registered.
TEST_F(GuiLifetimeTest, DestroyedManagerLeavesItsContract) {
    auto contract = Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>();
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->GuiManager.Value(), manager);
    Engine::GameObject::DestroyImmediate(manager);
    manager = nullptr;
    EXPECT_EQ(contract->GuiManager.Value(), nullptr);
    EXPECT_EQ(Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>(), nullptr);
}

// The untyped look-up finds a controller by its class, a base class or an interface it
// implements; the oldest match wins.
TEST_F(GuiLifetimeTest, UntypedTryGetFindsSubclassesAndInterfaces) {
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    auto* alert = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    ASSERT_TRUE(lobby && alert);
    struct Case {
        const char* name;
        GuiType type;
        GuiControllerBase* expected;
    };
    const Case cases[] = {
        {"exact class", GuiType::Of<AlertTestDialog>(), alert},
        {"base class", GuiType::Of<CountingController>(), lobby},
        {"framework base", GuiType::Of<Vellum::Gui::GuiController>(), lobby},
        {"interface", GuiType::Of<Engine::IDisposable>(), lobby},
        {"unrelated class", GuiType::Of<ShopTestScreen>(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->TryGet(c.type), c.expected);
    }
}
