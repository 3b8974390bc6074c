#pragma once

// The shipped game scene (assets/scenes/Game.json) with its managers, modules, GUI and the
// shipped screen templates, started as the loading screen hands it over, on a headless clock.

#include "app/ContentTypes.h"
#include "common/App.h"
#include "common/FrameworkSetup.h"
#include "common/extensions/RoutineRunner.h"
#include "common/modules/CInput.h"
#include "engine/core/Engine.h"
#include "engine/data/Instantiate.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Input.h"
#include "engine/display/Screen.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "gui/CGUI.h"
#include "gui/GuiManager.h"
#include "messaging/Broadcaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace PlayScreens {

namespace M = Vellum::HyperCasualTemplate::Managers;
using Quillon::Common::App;
using Quillon::Common::Modules;

class GameScene {
public:
    explicit GameScene(std::uint32_t seed = 1) {
        Engine::Random::InitState(seed);
        QuizBrawl::RegisterContentTypes(Engine::TypeRegistry::Global());
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
        Engine::LocalizationService::LoadFolder(Engine::Resources::Root() / "localization");
        Engine::LocalizationService::Main().SetCurrentLanguage("en");
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        Engine::Screen::SetResolution(540, 960);
        Engine::Input::Reset();
        Quillon::Common::Misc::RoutineRunner::Init();
        Quillon::Common::InstallFrameworkSeams();
        Engine::SceneManager::ClearBuild();
        Engine::SceneManager::AddToBuild("Game", Engine::FromSceneFile("scenes/Game.json"));
        Engine::SceneManager::LoadScene("Game");
        driver.RunUntil([] { return App::Common().Resolve<M::CGame>() != nullptr; }, 60);
        game = App::Common().Resolve<M::CGame>();
        data = App::Common().Resolve<M::CData>();
        config = App::Common().Resolve<M::CConfig>();
        input = Modules::All().Resolve<Quillon::Common::CInput>();
        auto gui = Modules::All().Resolve<Vellum::Gui::CGUI>();
        manager = gui ? dynamic_cast<Vellum::Gui::GuiManager*>(gui->GuiManager.Value()) : nullptr;
    }
    ~GameScene() {
        Engine::Time::SetTimeScale(1);
        rt.Shutdown();
        App::Common().Dispose();
        Modules::All().Dispose();
        Vellum::Utils::Broadcaster::Instance().ClearAndRemoveAllListeners();
        Engine::SceneManager::ClearBuild();
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    bool Ready() const { return game && data && config && input && manager; }

    // What the loading screen does at the end: the cover fades in over a second, then the
    // broadcast. The game manager opens the lobby and the top panel and fades the cover out
    // over a second, during which the cover takes the taps.
    void HandOver() {
        bool done = false;
        Modules::All().Resolve<Vellum::Gui::CGUI>()->DoFadeIn.Execute({1.0f, [&done] {
            Vellum::Utils::Broadcaster::Instance().Invoke(Vellum::Utils::BroadcasterEventCodes::LoadingQueueFinished);
            done = true;
        }});
        driver.RunUntil([&done] { return done; }, 120);
        Frames(2);
    }

    void Seconds(double s) { driver.RunSeconds(s); }
    void Frames(int n) { driver.RunFrames(n); }
    double Now() const { return rt.GetClock().unscaledTime; }

    template <class T>
    T* Shown() const {
        for (auto* c : manager->StackControllers())
            if (auto* t = dynamic_cast<T*>(c); t && t->GetGameObject().ActiveInHierarchy()) return t;
        return nullptr;
    }

    // A finger down and up at the centre of `object`, through the event system, handled in the
    // next frame's input step.
    void Tap(Engine::GameObject& object) {
        const auto corners = Engine::RectTransformOf(object).ScreenCorners();
        TapAt((corners[0] + corners[2]) * 0.5f);
    }
    void TapAt(glm::vec2 point) {
        auto* events = Engine::EventSystem::Current();
        ASSERT_NE(events, nullptr);
        events->InjectPointerDown(point);
        events->InjectPointerUp(point);
        Frames(1);
    }
    void PressKey(Engine::Key key) {
        Engine::Input::ReportKeyDown(key);
        Engine::Input::ReportKeyUp(key);
        Frames(2);
    }

    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    std::shared_ptr<M::CGame> game;
    std::shared_ptr<M::CData> data;
    std::shared_ptr<M::CConfig> config;
    std::shared_ptr<Quillon::Common::CInput> input;
    Vellum::Gui::GuiManager* manager = nullptr;
};

} // namespace PlayScreens
