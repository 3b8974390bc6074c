/*
 * Checks scene loading, unloading and shutdown through the order of the callbacks they cause.
 * SetUp registers two scene builders with SceneManager; loading a scene by name or index runs its
 * builder, whose recorders write to the fixture's log. Asynchronous operations advance only as the
 * driver runs frames, so those tests step frames and look at the operation in between.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace Engine;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build list outlives a test, and indices follow the order of adding, so it is emptied
        // first to make Loading 0 and Game 1. The builders capture this fixture, which is why
        // TearDown empties the list again.
        SceneManager::ClearBuild();
        SceneManager::AddToBuild("Loading", [this](Scene& s) {
            GameObject::CreateIn(s, "Loader")->AddComponent<StateRecorder>(&log, "loader");
        });
        SceneManager::AddToBuild("Game", [this](Scene& s) {
            auto* root = GameObject::CreateIn(s, "Managers");
            // The child gets its recorder before the root does, yet the expected log has
            // "managers" first. That shows callbacks wait until the builder is done and then run
            // from the top down.
            GameObject::Create("Child", root)->AddComponent<StateRecorder>(&log, "child");
            root->AddComponent<StateRecorder>(&log, "managers");
        });
    }
    void TearDown() override { SceneManager::ClearBuild(); }

    Log log;
    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60.0};
};

TEST_F(SceneTest, BuildIndicesAndSynchronousLoad) {
    EXPECT_EQ(SceneManager::BuildIndexOf("Loading"), 0);
    EXPECT_EQ(SceneManager::BuildIndexOf("Game"), 1);
    Scene& loading = SceneManager::LoadScene(0);
    EXPECT_EQ(loading.BuildIndex(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene(), &loading);
    // Every object of the scene exists before the first Awake.
    Scene& game = SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    EXPECT_EQ(log, (Log{"loader:Awake", "loader:OnEnable", "managers:Awake", "managers:OnEnable",
                        "child:Awake", "child:OnEnable"}));
    EXPECT_EQ(game.RootCount(), 1u);
    EXPECT_THROW(SceneManager::LoadScene("Nope"), std::invalid_argument);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadScene("Loading");
    auto op = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    // Set before the first frame, so loading can't slip through to activation.
    op->SetAllowSceneActivation(false);
    int completions = 0;
    auto sub = op->Completed().Subscribe([&] { ++completions; });
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        driver.Frame();
        progress.push_back(op->Progress());
    }
    // Each frame adds 0.3 until 0.9, where progress stays while activation is held back.
    EXPECT_NEAR(progress[0], 0.3f, 1e-6);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6);
    for (int i = 2; i < 6; ++i)
        EXPECT_NEAR(progress[i], 0.9f, 1e-6);
    EXPECT_FALSE(op->IsDone());
    // A held scene can't be looked up yet; it appears only once it is activated.
    EXPECT_EQ(SceneManager::GetSceneByName("Game"), nullptr);
    op->SetAllowSceneActivation(true);
    EXPECT_FALSE(op->IsDone()); // finishes on a later frame, not inside the call
    driver.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(SceneManager::GetSceneByName("Game"), nullptr);
    EXPECT_EQ(op->GetScene(), SceneManager::GetSceneByName("Game"));
}

TEST_F(SceneTest, UnloadingDestroysTheScenesObjectsPersistentOnesSurvive) {
    Scene& loading = SceneManager::LoadScene("Loading");
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<StateRecorder>(&log, "keeper");
    // Takes the object out of the unload's reach, so only the loader is destroyed.
    GameObject::DontDestroyOnLoad(keeper);
    // A Ref rather than a pointer, as it is asked after its object has been destroyed.
    Ref<GameObject> loader(loading.FindRoot("Loader"));
    log.clear();
    auto op = SceneManager::UnloadSceneAsync(loading);
    driver.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(loader);
    // Pending unloads run at the start of the frame, before new components start.
    EXPECT_EQ(log, (Log{"loader:OnDisable", "loader:OnDestroy", "keeper:Start"}));
    SceneManager::LoadScene("Game"); // single mode: persistent objects stay
    ASSERT_TRUE(Ref<GameObject>(keeper));
    EXPECT_TRUE(keeper->ActiveInHierarchy());
    EXPECT_TRUE(keeper->GetScene()->IsPersistent());
}

TEST_F(SceneTest, ShutdownRaisesQuitThenTearsDown) {
    class Quitter : public Component {
    public:
        explicit Quitter(Log* log) : _log(log) {}
        void OnApplicationQuit() override { _log->push_back("OnApplicationQuit"); }
        void OnDestroy() override { _log->push_back("OnDestroy"); }

    private:
        Log* _log;
    };
    {
        Runtime local;
        HeadlessDriver d(local);
        GameObject::Create("Q")->AddComponent<Quitter>(&log);
        // The handler also records the flag, so the expected text proves that IsQuitting is
        // already true when the signal is raised.
        auto sub = Application::Quitting().Subscribe(
            [&] { log.push_back(Application::IsQuitting() ? "quitting signal" : "not yet"); });
        Application::Quit();
        // The result is the number of frames run: none, because the request came before the first.
        EXPECT_EQ(d.RunFrames(10), 0); // the driver stops on a quit request
        local.Shutdown();
    }
    // Compared after the runtime's destructor has run as well, so a second tear-down following
    // Shutdown would show up as repeated entries.
    EXPECT_EQ(log, (Log{"quitting signal", "OnApplicationQuit", "OnDestroy"}));
}
