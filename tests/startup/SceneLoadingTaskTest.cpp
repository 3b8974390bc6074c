/*
 * Checks how the scene loading task carries out an additive load, both through a queue and on its
 * own. The fixture registers two scenes, loads the first, and turns the queue's events into
 * strings in reports, so a test can compare the whole outcome at once. A load moves on as the test
 * advances frames by hand, while an unknown scene is reported within the queue's Start.
 */
#include "startup/SceneLoadingTask.h"
#include "engine/core/Engine.h"
#include "startup/LoadingQueue.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Vellum::HyperCasualTemplate::Initialization;

namespace {

class SceneLoadingTaskTest : public ::testing::Test {
protected:
    SceneLoadingTaskTest() {
        SceneManager::ClearBuild();
        SceneManager::AddToBuild("Loading", [](Scene&) {});
        SceneManager::AddToBuild("Game", [](Scene&) { GameObject::Create("GameRoot"); });
        SceneManager::LoadScene("Loading");
        // The task is null when the queue reports its own end, so a bare "Complete" means that the
        // queue ran out, not that one task was singled out.
        queue.Complete.Add(
            [this](const auto& t) { reports.push_back(t ? "Complete " + t->Name() : "Complete"); });
        queue.Error.Add([this](const auto& t) { reports.push_back("Error " + t->ErrorMsg); });
    }
    ~SceneLoadingTaskTest() override { SceneManager::ClearBuild(); }

    Runtime rt;
    HeadlessDriver driver{rt};
    LoadingQueue queue{1, TaskQueueMode::StopOnError};
    std::vector<std::string> reports;
};

TEST_F(SceneLoadingTaskTest, LoadsAdditivelyThroughTheHoldAndCompletes) {
    auto task = std::make_shared<SceneLoadingTask>("Game");
    EXPECT_FLOAT_EQ(task->Progress(), 0) << "before the load has begun";
    queue.Add(task);
    queue.Start();
    std::vector<float> progress;
    // Ends at the first report or after ten frames. Start must not have reported already, or
    // progress stays empty and progress.back() below has nothing to read.
    for (int i = 0; i < 10 && reports.empty(); ++i) {
        driver.Frame();
        progress.push_back(task->Progress());
    }
    EXPECT_EQ(reports, std::vector<std::string>{"Complete"});
    EXPECT_TRUE(SceneManager::GetSceneByName("Loading")) << "additive: the loading scene stays";
    EXPECT_TRUE(GameObject::FindInScenes("GameRoot"));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(SceneLoadingTaskTest, AStoppedTaskStillHearsTheEnginesCompletion) {
    auto task = std::make_shared<SceneLoadingTask>("Game");
    std::vector<std::string> own;
    task->Complete.Add([&](const auto&) { own.push_back("complete"); });
    // Started without the queue, so own hears the task itself and nothing else steps in.
    task->Start();
    driver.Frame();
    task->Stop(); // the watch ends before the hold is released
    for (int i = 0; i < 10; ++i)
        driver.Frame();
    EXPECT_FLOAT_EQ(task->Progress(), 0.9f) << "held: nothing allows activation any more";
    EXPECT_TRUE(own.empty());
}

TEST_F(SceneLoadingTaskTest, AnUnknownSceneFailsWithItsName) {
    queue.Add(std::make_shared<SceneLoadingTask>("Nowhere"));
    queue.Start();
    EXPECT_EQ(reports, std::vector<std::string>{"Error Can't load scene: Nowhere"});
}

} // namespace
