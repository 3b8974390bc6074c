/*
 * Checks two ways of reaching one shared object. ScriptableSingleton builds its instance on first
 * use, from an installed loader or else from defaults, and keeps it in static state that outlives
 * a test, so the tests reset it before and after. RoutineRunner keeps one component on a
 * persistent GameObject for each running engine and gives null when none runs.
 */
#include "ExtensionsTestSupport.h"

#include "common/extensions/RoutineRunner.h"
#include "common/extensions/ScriptableSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace Engine;
using Quillon::Common::Misc::IRoutineRunner;
using Quillon::Common::Misc::RoutineRunner;
using Quillon::Common::Misc::ScriptableSingleton;

namespace Configs {
class CheatsConfig : public ScriptableSingleton<CheatsConfig> {
public:
    int money = 100;
    // Counts OnCreate calls on this instance; it has to stay at 1 when Instance() is called again.
    int created = 0;

protected:
    void OnCreate() override { ++created; }
};

class LoadedConfig : public ScriptableSingleton<LoadedConfig> {
public:
    std::string source = "defaults";
    // A loaded instance does not go through OnCreate, so this tells it apart from one built from
    // defaults.
    bool createdByDefault = false;

protected:
    void OnCreate() override { createdByDefault = true; }
};
} // namespace Configs

using Configs::CheatsConfig;
using Configs::LoadedConfig;

TEST(ExtensionsScriptableSingleton, WithoutAnAssetADefaultInstanceIsMadeOnceAndWarned) {
    RecordedLog log;
    CheatsConfig::ResetInstance();
    CheatsConfig& first = CheatsConfig::Instance();
    EXPECT_EQ(first.money, 100);
    EXPECT_EQ(first.created, 1);
    EXPECT_EQ(&CheatsConfig::Instance(), &first);
    EXPECT_EQ(first.created, 1);
    EXPECT_EQ(log.Texts(LogType::Warning),
              (std::vector<std::string>{"No instance of CheatsConfig found, using default values"}));
    EXPECT_EQ(CheatsConfig::FileName(), "CheatsConfig");
    EXPECT_EQ(CheatsConfig::ResourcePath(), "CheatsConfig");
    CheatsConfig::ResetInstance();
}

TEST(ExtensionsScriptableSingleton, TheInstalledLoaderIsAskedForTheResourcePath) {
    RecordedLog log;
    std::vector<std::string> asked;
    // The loader refers to the local list, so it has to be replaced before the test ends.
    LoadedConfig::SetLoader([&](const std::string& path) {
        asked.push_back(path);
        auto loaded = std::make_shared<LoadedConfig>();
        loaded->source = "asset";
        return loaded;
    });
    LoadedConfig::ResetInstance();
    EXPECT_EQ(LoadedConfig::Instance().source, "asset");
    EXPECT_FALSE(LoadedConfig::Instance().createdByDefault);
    EXPECT_EQ(asked, (std::vector<std::string>{"LoadedConfig"})) << "loaded once, then cached";
    EXPECT_TRUE(log.Messages.empty());

    // The exception does not reach the caller of Instance(): it is logged once and a default
    // instance is built instead.
    LoadedConfig::SetLoader(
        [](const std::string&) -> std::shared_ptr<LoadedConfig> { throw std::runtime_error("bad field"); });
    // Without this reset the cached "asset" instance would be returned and the new loader never
    // called.
    LoadedConfig::ResetInstance();
    EXPECT_EQ(LoadedConfig::Instance().source, "defaults") << "a faulty asset falls back to defaults";
    EXPECT_TRUE(LoadedConfig::Instance().createdByDefault);
    EXPECT_EQ(log.Texts(LogType::Exception).size(), 1u);
    LoadedConfig::SetLoader(nullptr);
    LoadedConfig::ResetInstance();
}

TEST(ExtensionsRoutineRunner, RunsRoutinesOnOnePersistentObject) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    RoutineRunner::Init();
    // The repeated call must find the first holder; a second one would raise the count below to 2.
    RoutineRunner::Init();
    auto* holder = GameObject::FindInScenes("RoutineRunner");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetScene()->IsPersistent());
    int holders = 0;
    for (auto* root : GameObject::AllRoots())
        holders += root->Name() == "RoutineRunner";
    EXPECT_EQ(holders, 1);

    IRoutineRunner* runner = RoutineRunner::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner, static_cast<IRoutineRunner*>(holder->GetComponent<RoutineRunner>()));
    int ticks = 0;
    // The counter is a parameter and not a capture because parameters are copied into the
    // coroutine frame, while captures stay in the lambda object.
    auto ticking = [](int* count) -> Routine {
        while (true) {
            co_await Wait::NextFrame{};
            ++*count;
        }
    };
    RoutineHandle handle = runner->Run(ticking(&ticks));
    // The routine waits a frame before each count, so three frames give 3 and the three after Stop
    // add nothing.
    driver.RunFrames(3);
    runner->Stop(handle);
    driver.RunFrames(3);
    EXPECT_EQ(ticks, 3);
}

TEST(ExtensionsRoutineRunner, AppearsOnFirstUseInEachEngineInstance) {
    EXPECT_EQ(RoutineRunner::Instance(), nullptr) << "no engine running";
    // The second pass has a new Runtime, so a runner pointer kept from the first engine would not
    // do.
    for (int run = 0; run < 2; ++run) {
        Runtime rt;
        IRoutineRunner* runner = RoutineRunner::Instance();
        ASSERT_NE(runner, nullptr) << "run " << run;
        EXPECT_NE(GameObject::FindInScenes("RoutineRunner"), nullptr);
    }
}
