/*
 * Checks start-up from both ends: the task that waits for eleven registered contracts, and the
 * loading screen that runs it after the scene load. Contracts releases registrations step by step,
 * so a test decides how far the waiting task may get. The fixture's scene builder fills in the
 * bar, label and screen pointers, and a headless driver then advances the scene frame by frame.
 * The bar gives one half to the scene load and the other to the contracts; a full bar or a failed
 * task leads to one fade request.
 */
#include "common/App.h"
#include "common/modules/CInput.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/CRateUs.h"
#include "game/managers/CSound.h"
#include "graphics/CQM.h"
#include "graphics/ShadersWarmUp.h"
#include "gui/CGUI.h"
#include "messaging/Broadcaster.h"
#include "messaging/VellumLog.h"
#include "startup/LoadingScreen.h"
#include "startup/RegisterManagersTask.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Vellum::HyperCasualTemplate::Initialization;
using Quillon::Common::App;
using Quillon::Common::Modules;
namespace M = Vellum::HyperCasualTemplate::Managers;

namespace {

// Registers the eleven start-up contracts one at a time, in the order start-up awaits them.
struct Contracts {
    // The first five go to Modules::All() and the other six to App::Common(). Positions matter
    // because a test also indexes this list directly, with steps[5] as CConfig and steps[6] as
    // CData.
    std::vector<std::function<Subscription()>> steps = {
        [] { return Modules::All().Register(std::make_shared<Quillon::Common::CInput>()); },
        [] { return Modules::All().Register(std::make_shared<Vellum::Gui::CGUI>()); },
        [] { return Modules::All().Register(std::make_shared<Quillon::Common::CVibrationsManager>()); },
        [] {
            return Modules::All().Register(std::make_shared<Vellum::GameGraphics::CShadersWarmUpHelper>());
        },
        [] { return Modules::All().Register(std::make_shared<Vellum::GameGraphics::CQM>()); },
        [] { return App::Common().Register(std::make_shared<M::CConfig>()); },
        [] { return App::Common().Register(std::make_shared<M::CData>()); },
        [] { return App::Common().Register(std::make_shared<M::CCollection>()); },
        [] { return App::Common().Register(std::make_shared<M::CSound>()); },
        [] { return App::Common().Register(std::make_shared<M::CRateUs>()); },
        [] { return App::Common().Register(std::make_shared<M::CGame>()); },
    };
    std::vector<Subscription> held;
    // The number of held subscriptions doubles as the index of the next step, so this works only
    // while steps are taken in order and fewer than eleven are held. Once steps[6] has been pushed
    // early, held.size() is 6 and a call would register CData again, which is why the test below
    // goes on by index.
    void Next() { held.push_back(steps[held.size()]()); }
};

TEST(RegisterManagersTask, CountsTheContractsInOrderAndWaitsForAMissingOne) {
    Runtime rt;
    Contracts contracts;
    auto task = std::make_shared<RegisterManagersTask>();
    bool complete = false;
    task->Complete.Add([&](const auto&) { complete = true; });
    task->Start();
    EXPECT_FLOAT_EQ(task->Progress(), 0);
    for (int i = 0; i < 5; ++i)
        contracts.Next();
    EXPECT_FLOAT_EQ(task->Progress(), 5.0f / 11.0f);
    // CData (step 7) before CConfig (step 6): the task still waits at CConfig.
    contracts.held.push_back(contracts.steps[6]());
    EXPECT_FLOAT_EQ(task->Progress(), 5.0f / 11.0f);
    // Registering CConfig moves the count from 5 to 7 in one go: CConfig is the sixth contract,
    // and CData, already there, is the seventh.
    contracts.held.push_back(contracts.steps[5]());
    EXPECT_FLOAT_EQ(task->Progress(), 7.0f / 11.0f) << "an already registered contract is found at once";
    EXPECT_FALSE(complete);
    for (std::size_t i = 7; i < 11; ++i)
        contracts.held.push_back(contracts.steps[i]());
    EXPECT_FLOAT_EQ(task->Progress(), 1.0f);
    EXPECT_TRUE(complete);
}

// The loading scene as content would author it: the screen, its bar and its label.
class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        SceneManager::ClearBuild();
        SceneManager::AddToBuild("Loading", [this](Scene&) {
            auto* canvas = CreateUiObject("Canvas");
            canvas->AddComponent<Canvas>();
            bar = CreateUiObject("Bar", canvas)->AddComponent<Image>();
            label = CreateUiObject("Label", canvas)->AddComponent<Text>();
            auto* go = GameObject::Create("LoadingScreen");
            // The object stays inactive while its component is added and the fields are set, so it
            // first becomes active with its scene name, bar and label in place.
            go->SetActive(false);
            screen = go->AddComponent<LoadingScreen>();
            screen->_prodSceneName = "Game";
            screen->_progressValue = bar;
            screen->_loadingText = label;
            go->SetActive(true);
        });
        SceneManager::AddToBuild("Game", [](Scene&) {});
        Vellum::Utils::Broadcaster::Instance().AddListener(
            -1, Vellum::Utils::EventListener::Make(this, "LoadingScreenTest", "Finished",
                                                   [this](Vellum::Utils::EventParams) { ++finished; }));
        SceneManager::LoadScene("Loading");
    }
    ~LoadingScreenTest() override {
        // The listener captures this, so it must leave the shared broadcaster before the fixture
        // is gone. The removal passes the same owner and names with an empty callback, so it
        // relies on matching by those and not by the callback.
        Vellum::Utils::Broadcaster::Instance().RemoveListener(
            -1, Vellum::Utils::EventListener::Make(this, "LoadingScreenTest", "Finished", [](auto) {}));
        SceneManager::ClearBuild();
    }
    // Runs frames while the scene load is the first running task, noting the bar after each, and
    // gives up after 20 so that a stuck load cannot hang the test. The checks on Queue() and
    // RunningTasks() come first because they guard the [0] access.
    void RunUntilGameLoaded() {
        for (int i = 0; i < 20 && screen->Queue() && screen->Queue()->RunningTasks() > 0 &&
                        screen->Queue()->GetRunningTasks()[0]->Name() == "SceneLoadingTask";
             ++i) {
            driver.Frame();
            fills.push_back(bar->FillAmount());
        }
    }

    Runtime rt;
    HeadlessDriver driver{rt};
    Image* bar = nullptr;
    Text* label = nullptr;
    LoadingScreen* screen = nullptr;
    int finished = 0;
    std::vector<float> fills;
};

TEST_F(LoadingScreenTest, BarFollowsTheSceneLoadThenTheContractsAndHandsOverOnce) {
    Contracts contracts;
    std::vector<std::string> fades;
    driver.Frame();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0) << "first frame";
    EXPECT_EQ(label->GetText(), "STR_LOADING_SCENE");
    RunUntilGameLoaded();
    ASSERT_GE(fills.size(), 3u);
    // The scene load's 0.3, 0.6 and 0.9 drawn over the first half of the bar.
    EXPECT_NEAR(fills[0], 0.15f, 1e-5f);
    EXPECT_NEAR(fills[1], 0.30f, 1e-5f);
    driver.Frame();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f) << "scene task done, no contract yet";
    EXPECT_EQ(label->GetText(), "STR_REGISTER_MANAGERS");
    for (int i = 0; i < 5; ++i)
        contracts.Next();
    driver.Frame();
    // Five of eleven contracts fill 5/11 of the second half: 0.5 + 0.5 * 5/11 is about 0.727.
    EXPECT_NEAR(bar->FillAmount(), 0.5f + 5.0f / 22.0f, 1e-5f);

    auto gui = Modules::All().Resolve<Vellum::Gui::CGUI>();
    Subscription fade = gui->DoFadeIn.Subscribe([&](const Vellum::Gui::FadeRequest& r) {
        fades.push_back(std::to_string(r.Duration));
        r.Callback(); // the cover is up at once
    });
    while (contracts.held.size() < 11)
        contracts.Next();
    driver.Frame();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_TRUE(fades.empty()) << "the hand-over waits for the full bar to be drawn";
    driver.Frame();
    EXPECT_EQ(fades, std::vector<std::string>{std::to_string(1.0f)});
    EXPECT_EQ(finished, 1);
    // The extra frames give a second fade the chance to show up, and the loading scene time to
    // unload before it is looked for.
    for (int i = 0; i < 5; ++i)
        driver.Frame();
    EXPECT_EQ(fades.size(), 1u) << "once";
    EXPECT_FALSE(SceneManager::GetSceneByName("Loading")) << "the loading scene unloads itself";
    EXPECT_TRUE(SceneManager::GetSceneByName("Game"));
}

TEST_F(LoadingScreenTest, AFailedTaskHandsOverAtOnceAndShowsItsCode) {
    SceneManager::ClearBuild(); // the game scene is gone before its load starts
    // The screen read below was built by the load in the fixture's constructor, since this empty
    // builder sets no pointers.
    SceneManager::AddToBuild("Loading", [](Scene&) {});
    auto gui = std::make_shared<Vellum::Gui::CGUI>();
    Subscription registration = Modules::All().Register(gui);
    int fades = 0;
    Subscription fade = gui->DoFadeIn.Subscribe([&](const Vellum::Gui::FadeRequest&) { ++fades; });
    driver.Frame();
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(screen->FailureText(), "Loading failed (SLT): Can't load scene: Game");
    EXPECT_EQ(label->GetText(), screen->FailureText());
    driver.Frame();
    EXPECT_EQ(fades, 1);
}

} // namespace
