/*
 * Builds the showcase scenes in a headless runtime and checks what a player would see and click.
 * One test loads the 3D ring and inspects its camera, light, fog, posts and ropes. The other loads
 * the full showcase, turns its canvas into draw commands using made-up text metrics, then sends
 * pointer events through Input and reads the commands again to see their effect. Screen size,
 * render settings, the scene build list and the pointer sink are static state, so the tests set
 * them up and put them back.
 */
#include "app/showcase/ShowcaseScene.h"
#include "app/showcase/ShowcaseUi.h"
#include "engine/backend/EventSystemPointerSink.h"
#include "engine/backend/UiModelLayer.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/display/Camera.h"
#include "engine/display/Input.h"
#include "engine/display/Light.h"
#include "engine/display/MeshRenderer.h"
#include "engine/display/RenderSettings.h"
#include "engine/display/Screen.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine::Testing {
namespace {

using Kind = UiDrawCommand::Kind;

// Every byte half the size wide; ascent 3/4, descent -1/4 and line height 5/4 of the size.
class FakeMetrics : public UiTextMetrics {
public:
    // Length is counted in bytes, not characters: "Play" at 20 px is 0.5 * 20 * 4 = 40 wide.
    float Width(std::string_view utf8, int px) override {
        return 0.5f * static_cast<float>(px * utf8.size());
    }
    float Ascent(int px) override { return 0.75f * static_cast<float>(px); }
    float Descent(int px) override { return -0.25f * static_cast<float>(px); }
    float LineHeight(int px) override { return 1.25f * static_cast<float>(px); }
};

class ShowcaseSceneTest : public ::testing::Test {
protected:
    ShowcaseSceneTest() {
        Screen::ResetToDefaults();
        RenderSettings::ResetToDefaults();
    }
    // This body runs before the rt member is destroyed, so the build list is cleared while the
    // runtime still exists.
    ~ShowcaseSceneTest() override {
        RenderSettings::ResetToDefaults();
        SceneManager::ClearBuild();
    }
    Runtime rt;
};

TEST_F(ShowcaseSceneTest, HasARingTheMainCameraSees) {
    SceneManager::AddToBuild("showcase", QuizBrawl::BuildShowcaseScene);
    SceneManager::LoadScene("showcase");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Light::Live().size(), 1u);
    EXPECT_TRUE(RenderSettings::FogEnabled());
    int posts = 0, ropes = 0;
    for (MeshRenderer* r : MeshRenderer::Live()) {
        EXPECT_TRUE(r->IsDrawable()) << r->GetGameObject().Name();
        const std::string& name = r->GetGameObject().Name();
        // rfind with position 0 matches only at the start of the name, and the bool adds 0 or 1 to
        // the count.
        posts += name.rfind("Post", 0) == 0;
        ropes += name.rfind("Rope", 0) == 0;
    }
    EXPECT_EQ(posts, 4);
    EXPECT_EQ(ropes, 12);
    // Every post stands in view, in front of the camera.
    for (GameObject* root : SceneManager::GetSceneByName("showcase")->RootObjects()) {
        if (root->Name() != "Ring") continue;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 top = root->Find("Post" + std::to_string(i))->GetTransform().Position();
            // Viewport x and y run from 0 to 1 across the view. A point behind the camera can also
            // land in that range, so z is checked separately.
            const glm::vec3 v = camera->WorldToViewportPoint(top);
            EXPECT_GT(v.z, 0) << i;
            EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1)
                << "post " << i << " at " << v.x << ", " << v.y;
        }
    }
}

TEST(ShowcaseUiTest, ShowsItsPanelBarLabelAndButtonAndThePlatformPointerClicksPlay) {
    Runtime rt;
    HeadlessDriver driver(rt, 1.0 / 60.0);
    UiScreen::SetSize(540, 960);
    SceneManager::AddToBuild("showcase", QuizBrawl::BuildShowcase);
    SceneManager::LoadScene("showcase");
    rt.Step(1.0 / 60.0);

    FakeMetrics metrics;
    std::vector<UiDrawCommand> commands;
    BuildUiDrawCommands(Canvas::CollectDrawList(), metrics, commands);
    // Returns the first match, and an empty text accepts any command of the kind. The pointer
    // leads into commands, so it must not be used once the list is rebuilt.
    auto find = [&](Kind kind, std::string_view text = {}) -> const UiDrawCommand* {
        for (const auto& c : commands)
            if (c.kind == kind && (text.empty() || c.text == text || c.sprite == text)) return &c;
        return nullptr;
    };
    const UiDrawCommand* panel = find(Kind::Sprite, "sprites/showcase/panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Resources::Store().Locate(panel->sprite).has_value())
        << "the panel sprite is a committed asset";
    const UiDrawCommand* bar = find(Kind::Filled);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.7f);
    EXPECT_EQ(bar->fill, QuadFill::Horizontal);
    EXPECT_EQ(bar->fillOrigin, QuadFillOrigin::Left);
    ASSERT_NE(find(Kind::Text, "Quiz Brawl"), nullptr);
    ASSERT_NE(find(Kind::Text, "Play"), nullptr);
    // The 750 x 1334 layout scaled to 540 x 960, the panel over the top of the screen.
    EXPECT_NEAR(panel->rect.y + panel->rect.height, 960 - 40 * 0.72f, 1.0f);
    // The scale is 540 / 750 = 0.72, so 690 layout units become 496.8, and the gap of 40 above the
    // panel becomes 28.8, putting its top edge at 931.2.
    EXPECT_NEAR(panel->rect.width, 690 * 0.72f, 1.0f);

    EventSystemPointerSink sink;
    Input::SetPointerSink(&sink);
    GameObject* play = GameObject::FindInScenes("ShowcaseCanvas/PlayButton");
    ASSERT_NE(play, nullptr);
    const glm::vec2 at = RectTransformOf(*play).WorldRect().Center();
    // Press and release each get a frame of their own, and two rounds show that clicks are
    // counted.
    for (int click = 0; click < 2; ++click) {
        Input::ReportPointerDown(at);
        rt.Step(1.0 / 60.0);
        Input::ReportPointerUp(at);
        rt.Step(1.0 / 60.0);
    }
    // A press beside the button is not a click.
    Input::ReportPointerDown({5, 5});
    Input::ReportPointerUp({5, 5});
    rt.Step(1.0 / 60.0);
    // Input was given the address of a local sink, so it is detached before the sink goes out of
    // scope.
    Input::SetPointerSink(nullptr);

    // The list must be refilled, not appended to, or the old title would still be found below.
    BuildUiDrawCommands(Canvas::CollectDrawList(), metrics, commands);
    // The count of 2 also shows that the press at the corner added nothing.
    EXPECT_NE(find(Kind::Text, "Fight! x 2"), nullptr);
    EXPECT_EQ(find(Kind::Text, "Quiz Brawl"), nullptr);
    UiScreen::ResetSize();
}

} // namespace
} // namespace Engine::Testing
