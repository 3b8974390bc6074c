#pragma once

#include "common/App.h"
#include "engine/core/Debug.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Input.h"
#include "engine/services/ObjectPool.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace GuiTest {

// Counts the shows that initialised it.
class CountingController : public Vellum::Gui::GuiController {
public:
    // Belongs to the instance, and so keeps counting when the pool hands the same object out
    // again.
    int inits = 0;
    void Init() override {
        GuiController::Init();
        ++inits;
    }
};
class LobbyTestScreen : public CountingController {};
class ShopTestScreen : public CountingController {};
class AlertTestDialog : public CountingController {};
class ConfirmTestDialog : public CountingController {};
// Has no template in the pool.
class MissingTestScreen : public CountingController {};

inline void RegisterTestTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    Vellum::Gui::RegisterGuiTypes(registry);
    Vellum::Gui::RegisterGuiTypes(registry);
    // The registry is global and outlives a single test, while Load calls this for every scene.
    // Finding one of the four types means all are there, as they are registered together.
    if (!registry.Find<LobbyTestScreen>()) {
        registry.Register<LobbyTestScreen>("GuiTest.LobbyTestScreen").Inherit<Vellum::Gui::GuiController>();
        registry.Register<ShopTestScreen>("GuiTest.ShopTestScreen").Inherit<Vellum::Gui::GuiController>();
        registry.Register<AlertTestDialog>("GuiTest.AlertTestDialog").Inherit<Vellum::Gui::GuiController>();
        registry.Register<ConfirmTestDialog>("GuiTest.ConfirmTestDialog")
            .Inherit<Vellum::Gui::GuiController>();
    }
}

// The back key pressed and released between frames, as the platform reports it.
inline void PressBackKey() {
    // Both reports arrive before the next frame, so the key is no longer held when the frame runs;
    // a listener has to react to the press itself.
    Engine::Input::ReportKeyDown(Engine::Key::Escape);
    Engine::Input::ReportKeyUp(Engine::Key::Escape);
}

// Collects the engine log's lines while alive, with the log facade's output switched on.
class LogCapture {
public:
    LogCapture() {
        Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
        _sub = Engine::Debug::MessageReceived().Subscribe(
            [this](const Engine::LogMessage& m) { lines.push_back(m.Text); });
    }
    // Switches the output off whatever it was before, so when two captures overlap, the first to
    // end silences the other's facade lines.
    ~LogCapture() { Vellum::Utils::VellumLog::SetDevelopmentOutput(false); }
    // Matches whole lines, not parts of them.
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    // Declared after `lines`, so it is destroyed before the vector its callback fills.
    Engine::Subscription _sub;
};

// The GUI scene loaded from content, driven at 60 frames per second.
class GuiSceneTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from Load only; `root` or `manager` may then still be null.
    void Load(const char* path) {
        Engine::Input::Reset();
        // Comes before the scene is instantiated, because its content is built from registered
        // types.
        RegisterTestTypes();
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/gui/fixtures");
        Engine::ContentIssues issues;
        root = Engine::Instantiate(path, nullptr, &issues);
        ASSERT_TRUE(issues.empty()) << issues.front().ToString();
        ASSERT_NE(root, nullptr);
        manager = root->GetComponentInChildren<Vellum::Gui::GuiManager>();
        ASSERT_NE(manager, nullptr);
        driver.Frame();
    }
    void SetUp() override { Load("gui/GuiScene.json"); }
    void TearDown() override { Engine::Resources::SetRoot(Engine::Resources::DefaultRoot()); }

    Engine::SpawnPool* Pool() const { return Engine::SpawnPool::Find("GuiPool"); }
    std::vector<Vellum::Gui::GuiControllerBase*> Stack() const { return manager->StackControllers(); }

    // Declared before the driver, which is built on it and must be destroyed first.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    Engine::GameObject* root = nullptr;
    Vellum::Gui::GuiManager* manager = nullptr;
};

} // namespace GuiTest
