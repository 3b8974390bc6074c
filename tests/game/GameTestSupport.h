/*
 * Lets tests run the game managers against recording fakes and read back what they did.
 * ManagersTest prepares the shared state first: game types, resource root and screen bindings. A
 * test can then register framework modules through Modules and build a Rig, whose managers wake
 * together when its root is activated; Frames moves time on. The requests end up in plain vectors,
 * such as the shown screens and the fade durations, while LogCapture gathers log lines. The app
 * container and the module registry are reached through static calls, so TearDown disposes both,
 * after the locals of the test body are gone.
 */
#pragma once

// Stand-ins for what the game managers meet in the game scene: the GUI manager, the quality
// manager, the vibration module, and the screens the managers open.

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Preferences.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "game/GameTypes.h"
#include "game/managers/GameScreens.h"
#include "game/managers/MCollection.h"
#include "game/managers/MConfig.h"
#include "game/managers/MData.h"
#include "game/managers/MGame.h"
#include "game/managers/MRateUs.h"
#include "game/managers/MSound.h"
#include "graphics/CQM.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GameTest {

using namespace Vellum::HyperCasualTemplate::Managers;

// A screen that does nothing: what the managers see of a real one.
class StandInScreen : public Vellum::Gui::GuiControllerBase {
public:
    void Close() override {}
};
class LobbyStandIn : public StandInScreen {};
class TopPanelStandIn : public StandInScreen {};
class GameScreenStandIn : public StandInScreen {};
class WinStandIn : public StandInScreen {};
class FailStandIn : public StandInScreen {};
class CheatsStandIn : public StandInScreen {};
class RateUsStandIn : public StandInScreen {};
// Keeps the requested pages in call order, repeats included, so a test can check both which pages
// were opened and how often.
class CollectionStandIn : public StandInScreen, public ICollectionScreen {
public:
    void OpenPage(int page) override { openedPages.push_back(page); }
    std::vector<int> openedPages;
};

inline void BindStandInScreens() {
    GameScreens::Bind<LobbyStandIn>(Screen::LobbyScreen);
    GameScreens::Bind<TopPanelStandIn>(Screen::TopPanel);
    GameScreens::Bind<GameScreenStandIn>(Screen::GameScreen);
    GameScreens::Bind<WinStandIn>(Screen::WinScreen);
    GameScreens::Bind<FailStandIn>(Screen::FailScreen);
    GameScreens::Bind<CheatsStandIn>(Screen::CheatsScreen);
    GameScreens::Bind<CollectionStandIn>(Screen::CollectionScreen);
    GameScreens::Bind<RateUsStandIn>(Screen::RateUsScreen);
}

// Records what it is asked to show and close; each show builds the stand-in screen (on an
// inactive object, so no engine step runs) and runs the initialiser on it.
class FakeGuiManager : public Vellum::Gui::IGuiManager {
public:
    struct Shown {
        std::string Name;
        Vellum::Gui::DisplayMode Mode;
    };
    std::vector<Shown> shows;
    std::vector<std::vector<std::string>> closeAllExcept;
    std::vector<Engine::GameObject*> screens;

    void Dispose() override {}
    Engine::Subscription OnBackButton(std::function<void()>) override { return {}; }
    Engine::Signal<Vellum::Gui::GuiControllerBase*>& TopChanged() override { return _top; }
    Engine::Signal<Vellum::Gui::GuiStackChange>& OnGuiStackChanged() override { return _stack; }
    void OnAndroidBackButtonPressed() override {}
    void DisableBackButtonProcessing(bool, int) override {}
    void DisableBackButtonProcessing(bool) override {}
    // Gives the last screen shown, whether or not it was closed since, and an empty string before
    // the first show.
    std::string LastOpenedGui() const override { return shows.empty() ? "" : shows.back().Name; }
    const std::vector<std::string>* OpenedGui() const override { return nullptr; }
    std::vector<Vellum::Gui::GuiControllerBase*> StackControllers() const override { return {}; }
    Vellum::Gui::GuiControllerBase* TryGet(const Vellum::Gui::GuiType&) const override { return nullptr; }
    Vellum::Gui::GuiControllerBase* Show(const std::type_info& type, Vellum::Gui::DisplayMode mode) override {
        return ShowTyped(type, mode, {});
    }
    Vellum::Gui::GuiControllerBase* ShowTyped(const std::type_info& type, Vellum::Gui::DisplayMode mode,
                                              const InitMethod& init) override {
        shows.push_back({Quillon::Common::ShortTypeName(type), mode});
        auto* object = Engine::GameObject::Create(shows.back().Name);
        object->SetActive(false);
        screens.push_back(object);
        Vellum::Gui::GuiControllerBase* screen = nullptr;
        if (type == typeid(LobbyStandIn))
            screen = object->AddComponent<LobbyStandIn>();
        else if (type == typeid(CollectionStandIn))
            screen = object->AddComponent<CollectionStandIn>();
        else
            screen = object->AddComponent<StandInScreen>();
        if (init) init(*screen);
        return screen;
    }
    Vellum::Gui::GuiControllerBase* GetStackLast() const override { return nullptr; }
    Vellum::Gui::GuiControllerBase* GetStackLast(Vellum::Gui::DisplayMode) const override { return nullptr; }
    std::vector<Vellum::Gui::GuiControllerBase*> GetStack(Vellum::Gui::DisplayMode) const override {
        return {};
    }
    bool HasOpenWindows() const override { return false; }
    bool ModalWindowOpened() const override { return false; }
    int GetCurrentMaxSortingOrder() const override { return 0; }
    void ShowAlert(const std::string&) override {}
    void ShowWarning(const std::string&, float) override {}
    void ShowMessage(const std::string&) override {}
    void ShowConnection(bool, const std::string&) override {}
    void Close(Vellum::Gui::GuiControllerBase*, bool) override {}
    void CloseAll() override {}
    void CloseAll(const std::function<bool(Vellum::Gui::GuiControllerBase&)>&) override {}
    void ImmediatelyCloseAllExcept(const std::vector<const std::type_info*>&) override {}
    // Closes nothing; adds one list of names per call, so a call with no exceptions still shows up
    // as an empty list. The pointers are dereferenced and must not be null.
    void CloseAllExcept(const std::vector<const std::type_info*>& excepts) override {
        std::vector<std::string> names;
        for (const auto* type : excepts)
            names.push_back(Quillon::Common::ShortTypeName(*type));
        closeAllExcept.push_back(names);
    }
    void CloseAllDialogs() override {}
    void WaitForController(std::function<Vellum::Gui::GuiControllerBase*()>,
                           std::function<void(Vellum::Gui::GuiControllerBase&)>) override {}

    std::vector<std::string> ShownNames() const {
        std::vector<std::string> out;
        for (const auto& s : shows)
            out.push_back(s.Name);
        return out;
    }

private:
    Engine::Signal<Vellum::Gui::GuiControllerBase*> _top;
    Engine::Signal<Vellum::Gui::GuiStackChange> _stack;
};

// Counts InitManager calls and otherwise stays fixed: the quality reads Low even after SetQuality,
// which raises no change signal either.
class FakeQualityManager : public Vellum::GameGraphics::IQualityManager {
public:
    int inits = 0;
    Vellum::GameGraphics::Quality GetQuality() const override { return Vellum::GameGraphics::Quality::Low; }
    const Vellum::GameGraphics::QualityData* CurrentQualityData() const override { return nullptr; }
    void InitManager() override { ++inits; }
    void SetQuality(Vellum::GameGraphics::Quality) override {}
    Engine::Signal<>& OnQualityChanged() override { return _changed; }

private:
    Engine::Signal<> _changed;
};

// Collects the log's lines while alive, with the log facade's output on.
class LogCapture {
public:
    // The handler stores this, so a capture must stay where it was built: don't copy or move it.
    // Engine output is off meanwhile, and the messages are read through MessageReceived instead.
    LogCapture() {
        Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
        Engine::Debug::SetOutputEnabled(false);
        _sub = Engine::Debug::MessageReceived().Subscribe(
            [this](const Engine::LogMessage& m) { lines.push_back(m.Text); });
    }
    // Sets fixed values rather than restoring earlier ones, so keep one capture alive at a time;
    // an inner one ending would switch development output off for the outer.
    ~LogCapture() {
        Vellum::Utils::VellumLog::SetDevelopmentOutput(false);
        Engine::Debug::SetOutputEnabled(true);
    }
    // Matches whole lines: "roundNumber 1" does not count a line "roundNumber 10". Contains would
    // find it, as it looks for a part.
    int Count(const std::string& text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    bool Contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;

private:
    // Declared after lines and so destroyed before it, which keeps the handler's target alive for
    // as long as the subscription exists.
    Engine::Subscription _sub;
};

inline std::filesystem::path Fixtures() {
    return std::filesystem::path(QB_SOURCE_DIR) / "tests/game/fixtures";
}

// The framework modules the managers wait for, as stand-ins.
struct Modules {
    std::shared_ptr<Vellum::Gui::CGUI> gui;
    std::shared_ptr<Vellum::GameGraphics::CQM> qm;
    std::shared_ptr<Quillon::Common::CVibrationsManager> vibrations;
    // The modules are given the addresses of these two fakes, so they are usable only while this
    // struct lives and stays in place.
    FakeGuiManager guiManager;
    FakeQualityManager qualityManager;
    std::vector<float> fadeIns, fadeOuts;
    // Comes after the fakes and the fade lists so that it is destroyed before them, while what the
    // handlers write to still exists.
    Engine::SubscriptionBag bag;
    Engine::GameObject* owner = nullptr;

    // Fills the modules but registers none: a manager waiting for one can find it, with its values
    // already set, once a test calls the matching Register method.
    Modules() {
        owner = Engine::GameObject::Create("Modules");
        gui = std::make_shared<Vellum::Gui::CGUI>();
        gui->GuiManager.SetValue(&guiManager);
        bag.Add(gui->DoFadeIn.Subscribe(
            [this](const Vellum::Gui::FadeRequest& r) { fadeIns.push_back(r.Duration); }));
        bag.Add(gui->DoFadeOut.Subscribe(
            [this](const Vellum::Gui::FadeRequest& r) { fadeOuts.push_back(r.Duration); }));
        qm = std::make_shared<Vellum::GameGraphics::CQM>();
        qm->QualityManager.SetValue(&qualityManager);
        vibrations = std::make_shared<Quillon::Common::CVibrationsManager>();
        vibrations->VibrationsEnabled.SetValue(true);
    }
    // The handle of the registration goes into the bag, tying it to this struct's life. Separate
    // calls let a test bring modules up late or in a chosen order, or leave one out.
    void RegisterGui() { bag.Add(Quillon::Common::Modules::All().Register(gui)); }
    void RegisterQm() { bag.Add(Quillon::Common::Modules::All().Register(qm)); }
    void RegisterVibrations() { bag.Add(Quillon::Common::Modules::All().Register(vibrations)); }
    void RegisterAll() {
        RegisterGui();
        RegisterQm();
        RegisterVibrations();
    }
};

// The managers of the game scene on one object, added in the scene's order and enabled together.
struct Rig {
    Engine::GameObject* root = nullptr;
    MConfig* config = nullptr;
    MData* data = nullptr;
    MCollection* collection = nullptr;
    MSound* sound = nullptr;
    MRateUs* rateUs = nullptr;
    MGame* game = nullptr;

    // Config and data are built regardless; a part left false keeps its pointer null in Rig.
    struct Parts {
        bool collection = true, sound = false, rateUs = false, game = false;
    };
    explicit Rig(Parts parts) : Rig(parts, [](Rig&) {}) {}
    // Adds the components while root is inactive, then calls prepare, then activates. Thus prepare
    // can change fields before a manager is enabled, but can't rely on work the managers do on
    // enabling. Pointers of parts not asked for are null there.
    template <class F>
    Rig(Parts parts, F&& prepare) {
        root = Engine::GameObject::Create("Managers");
        root->SetActive(false);
        config = root->AddComponent<MConfig>();
        // Relative to the resource root, so under ManagersTest these come from the fixtures, not
        // the shipped assets.
        config->collectionConfig = {"configs/CollectionPage1.json", "configs/CollectionPage2.json"};
        data = root->AddComponent<MData>();
        if (parts.collection) collection = root->AddComponent<MCollection>();
        if (parts.sound) sound = root->AddComponent<MSound>();
        if (parts.rateUs) rateUs = root->AddComponent<MRateUs>();
        if (parts.game) game = root->AddComponent<MGame>();
        prepare(*this);
        root->SetActive(true);
    }
    // Destroys at once, so a Rig local to a test body is gone before TearDown disposes the app
    // container.
    ~Rig() { Engine::GameObject::DestroyImmediate(root); }

    template <class C>
    static std::shared_ptr<C> Get() {
        return Quillon::Common::App::Common().Resolve<C>();
    }
};

// Game types registered, the fixture assets as resource root, a headless frame clock.
class ManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vellum::HyperCasualTemplate::RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::Resources::SetRoot(Fixtures());
        BindStandInScreens();
    }
    void TearDown() override {
        // Runs while rt and driver are still alive, as gtest calls TearDown before it destroys the
        // fixture's members.
        Quillon::Common::App::Common().Dispose();
        Quillon::Common::Modules::All().Dispose();
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
    }
    // A frame is 1/60 s, so Frames(30) covers half a second; zero or a negative n does nothing.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }

    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
};

} // namespace GameTest
