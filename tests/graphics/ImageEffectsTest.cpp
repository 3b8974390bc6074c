/*
 * Checks how the quality table decides the size of the texture the main camera draws into, and
 * covers a colour helper and two capture tools. In the fixture cases a quality manager gets its
 * table and the second camera's object; after InitManager that object carries an ImageEffects,
 * which points the main camera at its texture when post-processing is on. Preferences, devices,
 * screen, shader globals and modules are reached through static calls, so they outlast a single
 * case and are reset around it. The tool cases build their own runtime and step it frame by frame.
 */
#include "graphics/ImageEffects.h"
#include "common/App.h"
#include "engine/core/Engine.h"
#include "engine/display/Camera.h"
#include "engine/display/Input.h"
#include "engine/display/Screen.h"
#include "engine/display/Shader.h"
#include "engine/platform/Devices.h"
#include "engine/platform/ScriptedDeviceScore.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/Preferences.h"
#include "graphics/QualityManager.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Vellum::GameGraphics;

class ImageEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting from an empty store keeps a level saved by an earlier case from being used in
        // place of the scripted score.
        Preferences::SetStore(std::make_unique<MemoryPreferenceStore>());
        Screen::SetResolution(1080, 2340);
        auto* cameraObject = GameObject::Create("Main Camera");
        // The scene has two cameras; the tag marks this one as the main camera.
        cameraObject->SetTag("MainCamera");
        main = cameraObject->AddComponent<Camera>();
        effectsObject = GameObject::Create("Quality Camera");
        effectsObject->AddComponent<Camera>();
    }
    void TearDown() override {
        // Contracts are kept by type outside the runtime, so without this the next case could
        // still meet the old one.
        Quillon::Common::Modules::All().Unregister(typeid(CQM));
        Devices::ResetToHeadless();
        Screen::ResetToDefaults();
        Shader::ClearGlobals();
    }
    // A quality manager whose table gives the chosen level this render size.
    QualityManager* Manager(GeneralDownsample downsample, bool postProcess = true) {
        // The score has to land in the band whose entry is edited below, or the edits would have
        // no effect on the chosen level.
        Devices::SetDeviceScore(std::make_unique<ScriptedDeviceScore>(10)); // Low
        auto* m = GameObject::Create("Quality")->AddComponent<QualityManager>();
        QualityConfig table = QualityConfig::Defaults();
        table.Find(Quality::Low)->GeneralDownsample = downsample;
        table.Find(Quality::Low)->PostProcessEnabled = postProcess;
        // Table and camera are set here, before the caller runs InitManager, because that call
        // applies the level.
        m->SetQualityConfig(table);
        m->_qualityCamera = effectsObject;
        return m;
    }
    Runtime rt;
    HeadlessDriver driver{rt};
    Camera* main = nullptr;
    GameObject* effectsObject = nullptr;
};

TEST_F(ImageEffectsTest, TextureSizeFollowsTheLevelsDownsample) {
    struct Case {
        GeneralDownsample downsample;
        int width, height;
    };
    // The screen is 1080x2340; dividing by 4, 2 and 1 gives 270x585, 540x1170 and the full size.
    for (const Case c :
         {Case{GeneralDownsample::Downsample4x4, 270, 585}, Case{GeneralDownsample::Downsample2x2, 540, 1170},
          Case{GeneralDownsample::Native, 1080, 2340}}) {
        QualityManager* m = Manager(c.downsample);
        m->InitManager();
        auto* effects = effectsObject->GetComponent<ImageEffects>();
        ASSERT_NE(effects, nullptr);
        ASSERT_NE(effects->MainCameraTexture(), nullptr);
        EXPECT_EQ(effects->MainCameraTexture()->Width(), c.width);
        EXPECT_EQ(effects->MainCameraTexture()->Height(), c.height);
        EXPECT_EQ(effects->MainCameraTexture()->Name(), "Main Camera RT");
        EXPECT_EQ(main->TargetTexture(), effects->MainCameraTexture());
        driver.Frame();
        // The vector holds the width in x and one over the height in w: at 540x1170 they are 540
        // and 1/1170.
        const glm::vec4 size = Shader::GetGlobalVector("_InputSampler0Size");
        EXPECT_FLOAT_EQ(size.x, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(size.w, 1.0f / static_cast<float>(c.height));
        EXPECT_EQ(Shader::GetGlobalTexture("_InputSampler0"), effects->MainCameraTexture().get());
        auto* effectsCamera = effectsObject->GetComponent<Camera>();
        // The second camera draws no layers and clears nothing. Its depth, one above the main
        // camera's, places it later in the order, after the main camera has drawn.
        EXPECT_EQ(effectsCamera->CullingMask(), 0u);
        EXPECT_EQ(effectsCamera->ClearFlags(), CameraClearFlags::Nothing);
        EXPECT_EQ(effectsCamera->Depth(), main->Depth() + 1);
        // All rounds share one fixture, so each removes what it made. A leftover component would
        // be found by the next GetComponent, and the stored level would outlive its manager.
        GameObject::DestroyImmediate(effects);
        GameObject::DestroyImmediate(&m->GetGameObject());
        Quillon::Common::Modules::All().Unregister(typeid(CQM));
        Preferences::SetStore(std::make_unique<MemoryPreferenceStore>());
    }
}

TEST_F(ImageEffectsTest, OddWidthIsTruncated) {
    // 1081 / 2 is 540.5, which must become 540 and not 541.
    Screen::SetResolution(1081, 2340);
    Manager(GeneralDownsample::Downsample2x2)->InitManager();
    EXPECT_EQ(effectsObject->GetComponent<ImageEffects>()->MainCameraTexture()->Width(), 540);
}

TEST_F(ImageEffectsTest, WithoutPostProcessingTheMainCameraDrawsToTheScreen) {
    Manager(GeneralDownsample::Native, false)->InitManager();
    auto* effects = effectsObject->GetComponent<ImageEffects>();
    // The component is still added but switched off together with the second camera, and a null
    // target means the main camera draws to the screen.
    EXPECT_FALSE(effects->Enabled());
    EXPECT_EQ(main->TargetTexture(), nullptr);
    EXPECT_FALSE(effectsObject->GetComponent<Camera>()->Enabled());
}

TEST(ImageEffectsColor, NormalizeColor) {
    // The expected channels are the inputs over 0.4, which is their mean: 0.2 / 0.4 is 0.5 and 0.6
    // / 0.4 is 1.5. Alpha comes out as 1 although 0.5 went in.
    const Color n = ImageEffects::NormalizeColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_NEAR(n.r, 0.5f, 1e-5);
    EXPECT_NEAR(n.g, 1.0f, 1e-5);
    EXPECT_NEAR(n.b, 1.5f, 1e-5);
    EXPECT_EQ(n.a, 1.0f);
    // Black would mean dividing by zero, so it gives white instead.
    EXPECT_EQ(ImageEffects::NormalizeColor(Color(0, 0, 0, 1)), Color(1, 1, 1, 1));
}

TEST(ScreenshotTool, ReturnThreeTimesSavesTwoThreeFourAndSpacePauses) {
    Runtime rt;
    HeadlessDriver driver(rt);
    std::vector<std::string> saved;
    // The hook records the path and reports success instead of writing a file. It is static and
    // refers to a local, so it is cleared before the test ends.
    Screenshot::Saver() = [&](const std::string& path) {
        saved.push_back(path);
        return true;
    };
    GameObject::Create("Tools")->AddComponent<Screenshot>();
    // Each press takes one frame down and one frame up, so that the next down counts as a new
    // press.
    for (int i = 0; i < 3; ++i) {
        Input::ReportKeyDown(Key::Return);
        driver.Frame();
        Input::ReportKeyUp(Key::Return);
        driver.Frame();
    }
    // Numbering starts at 2, hence i + 2 below. Calling rfind with position 0 tests for a prefix,
    // which leaves the rest of the name open.
    ASSERT_EQ(saved.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saved[i].rfind("Screen" + std::to_string(i + 2) + "_540x960_", 0), 0u);
    // Space works as a switch: the first press stops time and the second starts it again, so keys
    // must still be read while the scale is 0.
    Input::ReportKeyDown(Key::Space);
    driver.Frame();
    EXPECT_EQ(Time::TimeScale(), 0);
    Input::ReportKeyUp(Key::Space);
    driver.Frame();
    Input::ReportKeyDown(Key::Space);
    driver.Frame();
    EXPECT_EQ(Time::TimeScale(), 1);
    Screenshot::Saver() = nullptr;
}

TEST(RenderToTextureTool, ShowsEachItemInTurnAndNamesTheShots) {
    Runtime rt;
    HeadlessDriver driver(rt);
    auto* collection = GameObject::Create("Collection");
    for (const char* name : {"Hat", "Belt", "Boots"})
        GameObject::Create(name, collection);
    auto* tool = GameObject::Create("Tool")->AddComponent<RenderToTexture>();
    tool->_collection = collection;
    // The call gets as far as its first wait before it returns, so the items can be checked
    // without running a frame.
    auto shots = tool->TakeCollectionShots();
    // The first is on show, the others hidden; ten ticks later it is put away and then the next shows.
    EXPECT_TRUE(collection->Child(0)->ActiveSelf());
    EXPECT_FALSE(collection->Child(1)->ActiveSelf());
    EXPECT_FALSE(collection->Child(2)->ActiveSelf());
    driver.RunFrames(10);
    EXPECT_FALSE(collection->Child(0)->ActiveSelf());
    driver.RunFrames(10);
    EXPECT_TRUE(collection->Child(1)->ActiveSelf());
    // Together with the 20 frames above this makes 70, enough for all three items; the second run
    // below gets the same 70 in one go.
    driver.RunFrames(50);
    EXPECT_TRUE(shots.IsDone());
    EXPECT_EQ(tool->ShotNames(), (std::vector<std::string>{"Hat", "Belt", "Boots"}));
    // Without object names, the custom name is followed by a counter that starts at 1. The name
    // list begins afresh with each run, so Hat, Belt and Boots are gone.
    tool->_nameFilesAccordingToObjectsNames = false;
    tool->_customCollectionShotNameWithIterator = "Skin";
    auto again = tool->TakeCollectionShots();
    driver.RunFrames(70);
    EXPECT_EQ(tool->ShotNames(), (std::vector<std::string>{"Skin(1)", "Skin(2)", "Skin(3)"}));
    tool->_targetCamera = GameObject::Create("Cam")->AddComponent<Camera>();
    tool->CreatePhotoCam();
    ASSERT_NE(tool->_renderTexture, nullptr);
    EXPECT_EQ(tool->_renderTexture->Width(), 256);
    EXPECT_EQ(tool->_renderTexture->DepthBits(), 16);
}
