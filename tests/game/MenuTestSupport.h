/*
 * Provides the fixture that runs menu screens headless, with managers and contracts wired together
 * and their signals recorded. SetUp prepares only global state: types, resource root, language,
 * preferences and screen size. A test then adjusts members such as the page list or the starting
 * money and calls Start, which subscribes the recorders, registers the contracts, loads the scene
 * and brings up the managers. Show and Tap drive the screens by stepping frames, and the results
 * land in the fixture's vectors and counters. TearDown empties the shared containers so that the
 * next test can register anew.
 */
#pragma once

// The menu screens in a small GUI scene built from the game's own templates: a static canvas,
// the "GuiPool" with the screens, the real GUI manager, the config, data and collection
// managers, and recording stand-ins for sound, vibration, rate-us, game and quality.

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiScreen.h"
#include "game/GameTypes.h"
#include "game/managers/CCollection.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/CRateUs.h"
#include "game/managers/CSound.h"
#include "game/managers/MCollection.h"
#include "game/managers/MConfig.h"
#include "game/managers/MData.h"
#include "graphics/CQM.h"
#include "gui/CGUI.h"
#include "gui/GuiManager.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace MenuTest {

using namespace Vellum::HyperCasualTemplate::Managers;

// A quality manager that keeps the level it is given.
class KeptQuality : public Vellum::GameGraphics::IQualityManager {
public:
    Vellum::GameGraphics::Quality level = Vellum::GameGraphics::Quality::Low;
    Vellum::GameGraphics::Quality GetQuality() const override { return level; }
    // Null here, so code under test gets a level but no quality data.
    const Vellum::GameGraphics::QualityData* CurrentQualityData() const override { return nullptr; }
    void InitManager() override {}
    // Stores the level without raising the change signal, so a test reads the result from the
    // level itself.
    void SetQuality(Vellum::GameGraphics::Quality quality) override { level = quality; }
    Engine::Signal<>& OnQualityChanged() override { return _changed; }

private:
    Engine::Signal<> _changed;
};

// The game's assets and the menu fixtures, copied into one resource root for this process.
inline std::filesystem::path MenuRoot() {
    namespace fs = std::filesystem;
    // A static initialised by a lambda: the copying runs once per process, on the first call, and
    // later calls reuse the folder. The process id in the name keeps test programs running side by
    // side apart.
    static const fs::path root = [] {
        const fs::path dir = fs::temp_directory_path() / ("qb-menus-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise mix its old files
        // into this run.
        fs::remove_all(dir);
        fs::copy(fs::path(QB_SOURCE_DIR) / "assets", dir, fs::copy_options::recursive);
        // Copied second and with overwriting, so a fixture replaces the asset that has the same
        // relative path.
        fs::copy(fs::path(QB_SOURCE_DIR) / "tests/game/fixtures/menus", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return dir;
    }();
    return root;
}

class MenuScreensTest : public ::testing::Test {
protected:
    // Pages of the collection, as config asset paths.
    std::vector<std::string> collectionPages{"configs/CollectionPage1.json"};
    // Read at the end of Start, so a test has to change it before that call.
    int startMoney = 0;

    void SetUp() override {
        Vellum::HyperCasualTemplate::RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::Resources::SetRoot(MenuRoot());
        // The game's texts; other tests may have emptied the table set.
        if (Engine::LocalizationService::Main().GetLanguages().empty())
            Engine::LocalizationService::LoadFolder(MenuRoot() / "localization");
        Engine::LocalizationService::Main().SetCurrentLanguage("en");
        // A new in-memory store for each test, so no setting carries over from the one before.
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        Engine::UiScreen::SetSize(540, 960);
    }
    // Builds the scene and the managers; the stand-in contracts come first, like the modules.
    void Start() {
        auto& common = Quillon::Common::App::Common();
        auto& modules = Quillon::Common::Modules::All();
        // The recorders capture this fixture, and the bag holds their subscriptions until TearDown
        // clears it.
        bag.Add(sound->PlaySound.Subscribe([this](SoundType s) { sounds.push_back(s); }));
        bag.Add(vibrations->PlayVibration.Subscribe([this](int id) { vibrationIds.push_back(id); }));
        bag.Add(rateUs->RateUs.Subscribe([this] { ++rateUsRequests; }));
        bag.Add(game->RestartLevel.Subscribe([this](bool anew) { restarts.push_back(anew); }));
        bag.Add(game->StartGameplay.Subscribe([this] { ++gameplayStarts; }));
        // Both values are set before the contracts are registered, so whoever resolves them finds
        // them filled.
        vibrations->VibrationsEnabled.SetValue(true);
        qm->QualityManager.SetValue(&quality);
        bag.Add(modules.Register(vibrations));
        bag.Add(modules.Register(qm));
        bag.Add(common.Register(sound));
        bag.Add(common.Register(rateUs));
        Engine::ContentIssues issues;
        scene = Engine::Instantiate("menutest/MenuScene.json", nullptr, &issues);
        ASSERT_TRUE(issues.empty()) << issues.front().ToString();
        ASSERT_NE(scene, nullptr);
        manager = scene->GetComponentInChildren<Vellum::Gui::GuiManager>();
        managers = Engine::GameObject::Create("Managers");
        // Kept inactive while the components are added and the page list is filled in; all three
        // managers are then activated together.
        managers->SetActive(false);
        auto* config = managers->AddComponent<MConfig>();
        config->collectionConfig = collectionPages;
        managers->AddComponent<MData>();
        managers->AddComponent<MCollection>();
        managers->SetActive(true);
        bag.Add(common.Register(game));
        // The managers get two frames to come up before their contracts are resolved below.
        Frames(2);
        data = common.Resolve<CData>();
        collection = common.Resolve<CCollection>();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(collection, nullptr);
        // Written last, so it replaces whatever amount the managers came up with.
        data->Money.SetValue(startMoney);
    }
    void TearDown() override {
        // The managers and the scene go first, while the contracts and subscriptions they may use
        // still exist. The null checks cover a test that never called Start or whose Start stopped
        // early.
        if (managers) Engine::GameObject::DestroyImmediate(managers);
        if (scene) Engine::GameObject::DestroyImmediate(scene);
        bag.Clear();
        Quillon::Common::App::Common().Dispose();
        Quillon::Common::Modules::All().Dispose();
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
        Engine::UiScreen::ResetSize();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }
    // Converts at the driver's 60 frames a second and rounds to the nearest frame: 0.33 s is 19.8
    // frames, which becomes 20.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // A press and release over the middle of the object, as the player's finger would.
    void Tap(Engine::GameObject& target) {
        // The centre is taken once, before the press, so the release lands on the same point even
        // if the target moves in between. Press and release fall in separate frames.
        const glm::vec2 at = Engine::RectTransformOf(target).WorldRect().Center();
        auto* events = Engine::EventSystem::Current();
        ASSERT_NE(events, nullptr);
        events->InjectPointerDown(at);
        Frames(1);
        events->InjectPointerUp(at);
        Frames(1);
    }
    void Tap(Engine::Component* target) {
        // Takes the result of a component lookup directly. On null the test is marked failed and
        // only this call returns; the test body goes on.
        ASSERT_NE(target, nullptr);
        Tap(target->GetGameObject());
    }

    template <class T>
    T* Show(Vellum::Gui::DisplayMode mode) {
        // Three frames pass before the screen is handed back, so the test sees it after it has
        // been updated.
        T* shown = manager->Show<T>(mode);
        Frames(3);
        return shown;
    }

    Engine::Runtime rt;
    // Declared after the runtime it is built on, because members are initialised in order of
    // declaration.
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    Engine::GameObject* scene = nullptr;
    Engine::GameObject* managers = nullptr;
    Vellum::Gui::GuiManager* manager = nullptr;
    std::shared_ptr<CData> data;
    std::shared_ptr<CCollection> collection;
    // The contracts exist from construction on, so a test can set values or subscribe before
    // Start.
    std::shared_ptr<CSound> sound = std::make_shared<CSound>();
    std::shared_ptr<CRateUs> rateUs = std::make_shared<CRateUs>();
    std::shared_ptr<CGame> game = std::make_shared<CGame>();
    std::shared_ptr<Quillon::Common::CVibrationsManager> vibrations =
        std::make_shared<Quillon::Common::CVibrationsManager>();
    std::shared_ptr<Vellum::GameGraphics::CQM> qm = std::make_shared<Vellum::GameGraphics::CQM>();
    KeptQuality quality;
    std::vector<SoundType> sounds;
    std::vector<int> vibrationIds;
    std::vector<bool> restarts;
    int rateUsRequests = 0;
    int gameplayStarts = 0;
    // As the last member it is destroyed first, before the vectors and counters its callbacks
    // write to.
    Engine::SubscriptionBag bag;
};

} // namespace MenuTest
