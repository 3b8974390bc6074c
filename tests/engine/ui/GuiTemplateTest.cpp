/*
 * Loads user interface templates from JSON fixtures and checks the objects built from them, their
 * clones and the errors reported for faulty files. The fixture first registers the types and sets
 * the resource root and screen size, because loading and layout depend on them. Those settings
 * belong to the whole process, so each test sets them again. Good templates go through Load, which
 * tolerates no issue; the faulty ones call Instantiate directly and compare the issue it reports.
 */
#include "engine/core/Engine.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Engine;

namespace {

// The build has to define QB_SOURCE_DIR; both the resource root and the file names expected in
// error reports start from this path.
std::filesystem::path Fixtures() {
    return std::filesystem::path(QB_SOURCE_DIR) / "tests/engine/ui/fixtures";
}

// The UI types in the global registry and the resources rooted at this folder's fixtures;
// a 540x960 screen, so the canvas scaler's 1080x1920 reference gives a factor of 0.5.
class GuiTemplate : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the runtime already exists here. The
    // registration repeats for every test in the same process and therefore has to be harmless the
    // second time.
    GuiTemplate() {
        RegisterUiTypes(TypeRegistry::Global());
        Resources::SetRoot(Fixtures());
        UiScreen::SetSize(540, 960);
    }
    // The cache and the screen size outlive the fixture, so they are put back for whatever test
    // runs next. This body runs while the runtime member is still alive.
    ~GuiTemplate() override {
        Resources::ClearCache();
        UiScreen::ResetSize();
    }

    // Any reported issue fails the test, even if an object was built. The EXPECTs do not stop the
    // caller and null can be returned, so callers assert on the result before using it.
    GameObject* Load(const std::string& path, GameObject* parent = nullptr) {
        ContentIssues issues;
        GameObject* root = Instantiate(path, parent, &issues);
        EXPECT_NE(root, nullptr) << ToString(issues);
        EXPECT_TRUE(issues.empty()) << ToString(issues);
        return root;
    }

    // Returns a reference, so a missing object cannot be passed on as null. The exception fails
    // the test and names the path.
    static GameObject& Child(GameObject* root, const std::string& path) {
        GameObject* found = root->Find(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }

    static void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
        EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
    }

    // Press and release are both handed over before ProcessNow, so a whole click is handled
    // without running a frame. The position is in screen pixels, not canvas units.
    void Click(EventSystem& events, glm::vec2 at) {
        events.InjectPointerDown(at);
        events.InjectPointerUp(at);
        events.ProcessNow();
    }

    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60.0};
};

TEST_F(GuiTemplate, RegisteringTwiceAddsNothing) {
    // The fixture's constructor has already registered the UI types, so this count includes them.
    const std::size_t types = TypeRegistry::Global().Entries().size();
    EXPECT_NO_THROW(RegisterUiTypes(TypeRegistry::Global()));
    EXPECT_EQ(TypeRegistry::Global().Entries().size(), types);
    const TypeEntry* button = TypeRegistry::Global().Find("Engine.UI.Button");
    ASSERT_NE(button, nullptr);
    // Comparing pointers shows that the lookup by name and the lookup by C++ type reach the same
    // entry, not two equal ones.
    EXPECT_EQ(button, TypeRegistry::Global().Find<Button>());
    EXPECT_EQ(button->ShortName(), "Button");
    EXPECT_NE(TypeRegistry::Global().FindTransformKind("rectTransform"), nullptr);
}

// Follows one screen from its file to a click and then to a clone. The templates use values that
// differ from one another, so a field that was skipped or mixed up shows in the checks.
TEST_F(GuiTemplate, ScreenLoadsThroughSettersClonesAndTakesClicks) {
    GameObject* canvasObject = Load("gui/Canvas.json");
    GameObject* eventObject = Load("gui/EventSystem.json");
    ASSERT_TRUE(canvasObject && eventObject);
    auto* canvas = canvasObject->GetComponent<Canvas>();
    auto* scaler = canvasObject->GetComponent<CanvasScaler>();
    auto* events = eventObject->GetComponent<EventSystem>();
    // Everything used below is asserted first, because the following lines dereference these
    // pointers.
    ASSERT_TRUE(canvas && scaler && canvasObject->GetComponent<GraphicRaycaster>() && events);
    EXPECT_NE(dynamic_cast<RectTransform*>(&canvasObject->GetTransform()), nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 2);
    EXPECT_EQ(canvas->AdditionalShaderChannels(), ShaderChannels::TexCoord1 | ShaderChannels::Normal);
    EXPECT_EQ(scaler->UiScaleMode(), ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->ReferenceResolution(), glm::vec2(1080, 1920));
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.5f);
    // 540 / 1080 and 960 / 1920 are both 0.5, so the factor is the same whatever the balance
    // between width and height.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(events->DragThreshold(), 12.0f);
    EXPECT_DOUBLE_EQ(events->MultiClickInterval(), 0.25);

    GameObject* screen = Load("gui/TestScreen.json", canvasObject);
    ASSERT_NE(screen, nullptr);
    // Rectangles are in canvas units: the 540x960 screen divided by the factor 0.5 gives
    // 1080x1920.
    ExpectRect(RectTransformOf(*screen).Rect(), {0, 0, 1080, 1920}, "the root stretches over the canvas");
    auto* group = screen->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
    EXPECT_TRUE(group->IgnoreParentGroups());

    auto* background = Child(screen, "Background").GetComponent<Image>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetColor(), *Color::FromHex("#202040FF"));
    EXPECT_EQ(background->GetSprite(), (Sprite{"sprites/panel.png", 64, 32}));
    EXPECT_TRUE(background->PreserveAspect());
    EXPECT_FALSE(background->RaycastTarget());
    // The 64x32 sprite is twice as wide as high, so the full width of 1080 allows a height of 540.
    // The remaining 1380 units are split evenly, which puts the lower edge at 690.
    ExpectRect(background->DrawRect(), {0, 690, 1080, 540}, "the sprite's aspect is kept in the full rect");

    auto* title = Child(screen, "Title").GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Quiz Brawl");
    EXPECT_EQ(title->FontSize(), 64);
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(title->GetColor(), Color(1, 0.5f, 0.25f, 1));
    // Centred means (1080 - 600) / 2 = 240 from the left. The top edge lies at 1760 + 120 = 1880,
    // 40 below 1920; y grows upwards.
    ExpectRect(title->GetRectTransform().Rect(), {240, 1760, 600, 120}, "top centre, 40 below the edge");

    GameObject& play = Child(screen, "Play");
    auto* playImage = play.GetComponent<Image>();
    auto* button = play.GetComponent<Button>();
    ASSERT_TRUE(playImage && button);
    EXPECT_EQ(playImage->Type(), ImageType::Filled);
    EXPECT_EQ(playImage->GetFillMethod(), FillMethod::Radial360);
    EXPECT_EQ(playImage->FillOrigin(), 2);
    EXPECT_FLOAT_EQ(playImage->FillAmount(), 1.0f) << "the setter clamped the authored 1.5";
    // The file names the graphic by a path; here it must have become a pointer to the component on
    // this very object.
    EXPECT_EQ(button->TargetGraphic(), playImage);
    EXPECT_EQ(button->PressedColor(), *Color::FromHex("#808080FF"));
    EXPECT_FLOAT_EQ(button->FadeDuration(), 0.0f);
    auto* label = Child(screen, "Play/Label").GetComponent<RichText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->StrippedText(), "Play now");
    EXPECT_EQ(label->SubMeshes().size(), 2u) << "setting the text rebuilt the bold and regular meshes";
    // Each mesh has a child object of its own, so the number of children has to match the number
    // of meshes.
    EXPECT_EQ(label->GetGameObject().ChildCount(), 2u);

    GameObject& sound = Child(screen, "Sound");
    auto* toggle = sound.GetComponent<Toggle>();
    auto* check = Child(screen, "Sound/Check").GetComponent<Image>();
    ASSERT_TRUE(toggle && check);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->Checkmark(), check);
    EXPECT_TRUE(check->Enabled()) << "the checkmark shows the authored value";
    // 80 * 1.5 * 0.5 gives 60 pixels. The pivot corner stays fixed at (530, 10), so the scaling
    // grows the rectangle to the left and upwards, and its left edge comes to 530 - 60 = 470.
    ExpectRect(RectTransformOf(sound).WorldRect(), {470, 10, 60, 60},
               "80 units scaled 1.5 about the lower-right pivot, at half scale on screen");

    // A click at the button's centre on screen.
    int clicks = 0;
    auto onClick = button->OnClick().Subscribe([&] { ++clicks; });
    // WorldRect is already in screen pixels, the unit Click expects, so the centre can be used
    // without converting.
    const glm::vec2 centre = RectTransformOf(play).WorldRect().Center();
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 430.0f, 1e-3f);
    Click(*events, centre);
    EXPECT_EQ(clicks, 1);

    // The clone: every registered value equal, references into the copy.
    ObjectMap map;
    // The clone gets the same canvas as parent, so it lies exactly over the original. The map
    // leads from each original object and component to its copy.
    GameObject* copy = Clone(*screen, canvasObject, &map);
    ASSERT_NE(copy, nullptr);
    // A std::function because the lambda calls itself for the children. A failed ASSERT leaves
    // only the current call, so the other branches are still compared.
    std::function<void(GameObject&)> compare = [&](GameObject& original) {
        // map.at throws when an object was not copied, which fails the test instead of skipping
        // that object.
        auto* twin = static_cast<GameObject*>(map.at(&original));
        const auto* rect = dynamic_cast<const RectTransform*>(&original.GetTransform());
        const auto* twinRect = dynamic_cast<const RectTransform*>(&twin->GetTransform());
        ASSERT_TRUE(rect && twinRect) << original.Path();
        EXPECT_EQ(twinRect->AnchorMin(), rect->AnchorMin()) << original.Path();
        EXPECT_EQ(twinRect->AnchorMax(), rect->AnchorMax()) << original.Path();
        EXPECT_EQ(twinRect->Pivot(), rect->Pivot()) << original.Path();
        EXPECT_EQ(twinRect->AnchoredPosition(), rect->AnchoredPosition()) << original.Path();
        EXPECT_EQ(twinRect->SizeDelta(), rect->SizeDelta()) << original.Path();
        EXPECT_EQ(twinRect->LocalScale(), rect->LocalScale()) << original.Path();
        // The loop below walks the original's components only, so an extra one in the copy would
        // go unnoticed without this count. The child count further down does the same for
        // children.
        ASSERT_EQ(twin->Components().size(), original.Components().size()) << original.Path();
        for (const auto& component : original.Components()) {
            auto* counterpart = static_cast<Component*>(map.at(component.get()));
            // With the map, a reference field counts as equal when it points at the counterpart in
            // the copy, not at the same object as the original.
            EXPECT_EQ(DifferingFields(*component, *counterpart, &map), std::vector<std::string>{})
                << component->TypeInfo().Name << " on " << original.Path();
        }
        ASSERT_EQ(twin->ChildCount(), original.ChildCount()) << original.Path();
        for (GameObject* child : original.Children())
            compare(*child);
    };
    compare(*screen);
    GameObject& playCopy = Child(copy, "Play");
    auto* buttonCopy = playCopy.GetComponent<Button>();
    // Checks directly what the comparison above relies on the map for: the button must tint its
    // own image, not the original's.
    EXPECT_EQ(buttonCopy->TargetGraphic(), playCopy.GetComponent<Image>());
    EXPECT_EQ(copy->Find("Sound")->GetComponent<Toggle>()->Checkmark(),
              copy->Find("Sound/Check")->GetComponent<Image>());
    auto* labelCopy = Child(copy, "Play/Label").GetComponent<RichText>();
    EXPECT_EQ(labelCopy->SubMeshes().size(), 2u);
    EXPECT_EQ(labelCopy->GetGameObject().ChildCount(), 2u)
        << "the copied meshes were taken over, not doubled";
    for (RichTextSubMesh* mesh : labelCopy->SubMeshes())
        EXPECT_EQ(mesh->Owner(), labelCopy);

    // The copy is drawn last, so it takes the next click at the same place.
    int copyClicks = 0;
    auto onCopyClick = buttonCopy->OnClick().Subscribe([&] { ++copyClicks; });
    // Both buttons lie under this point. The original's counter must stay at 1, so the click
    // reaches the upper one only.
    Click(*events, centre);
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(clicks, 1);
}

// A template can nest another one and override parts of its rectangles. What an override leaves
// out must keep the nested template's value and not fall back to a default.
TEST_F(GuiTemplate, InstanceAndOverrideRectanglesSetOnlyThePartsTheyGive) {
    GameObject* screen = Load("gui/TwoButtons.json");
    ASSERT_NE(screen, nullptr);
    auto& play = RectTransformOf(Child(screen, "Play"));
    EXPECT_EQ(play.AnchoredPosition(), glm::vec2(0, 100));
    EXPECT_EQ(play.SizeDelta(), glm::vec2(360, 120)); // the nested button's size is kept
    EXPECT_EQ(play.AnchorMin(), glm::vec2(0.5f, 0.5f));
    auto& quit = RectTransformOf(Child(screen, "Quit"));
    EXPECT_EQ(quit.SizeDelta(), glm::vec2(200, 80));
    EXPECT_EQ(quit.AnchoredPosition(), glm::vec2(0, 0));
    auto& label = RectTransformOf(Child(screen, "Quit/Label"));
    // Only the lower-left offset was overridden, which moves the left edge in by 10. The other
    // corner and the anchors stay as they were, so the label still follows the button's size.
    EXPECT_EQ(label.OffsetMin(), glm::vec2(10, 0));
    EXPECT_EQ(label.OffsetMax(), glm::vec2(0, 0)); // stretched to the button as before
    EXPECT_EQ(label.AnchorMax(), glm::vec2(1, 1));
    // A clone has the merged rectangles too.
    GameObject* copy = Clone(*screen);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RectTransformOf(Child(copy, "Play")).SizeDelta(), glm::vec2(360, 120));
}

// One faulty file under gui/broken, the place inside it where the fault must be reported, and the
// full text of the message.
struct BrokenCase {
    const char* Fixture;
    const char* Path;
    const char* Message;
};

// Messages are compared as whole strings, so rewording one in the loader means changing it here as
// well.
const BrokenCase kBroken[] = {
    {"UnknownField.json", "components[0].fillAmout",
     "unknown field \"fillAmout\" of Engine.UI.Image; did you mean \"fillAmount\"?"},
    {"BadEnum.json", "Title.components[0].alignment",
     "expected one of \"UpperLeft\", \"UpperCenter\", \"UpperRight\", \"MiddleLeft\", \"MiddleCenter\", "
     "\"MiddleRight\", \"LowerLeft\", \"LowerCenter\", \"LowerRight\", got 4"},
    {"DanglingTarget.json", "Play.components[1].targetGraphic",
     "no object at path \"Play/Icon\" (looked up from the root object)"},
    {"MixedRect.json", "rectTransform",
     "give either anchoredPosition/sizeDelta or offsetMin/offsetMax, not both"},
    {"MissingSprite.json", "components[0].sprite", "no asset file \"sprites/nope.png\""},
};

// Takes the setup from GuiTemplate and the test parameter from googletest's interface, so the
// faulty files load under the same root and types as the good ones.
class BrokenGui : public GuiTemplate, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenGui, BuildsNothingAndNamesFileAndPath) {
    const BrokenCase& c = GetParam();
    const std::string path = std::string("gui/broken/") + c.Fixture;
    ContentIssues issues;
    // A fault must give null, not a partly built object.
    EXPECT_EQ(Instantiate(path, nullptr, &issues), nullptr);
    // generic_string writes forward slashes on every platform, so the expected file name does not
    // depend on the system.
    const ContentIssue expected{(Fixtures() / path).generic_string(), c.Path, c.Message};
    // ElementsAre with one entry also demands that nothing else is reported, such as a second
    // error that merely follows from the first.
    EXPECT_THAT(issues, ::testing::ElementsAre(expected));
}

// googletest allows no dot in a parameter name, so the name is cut at the first one:
// UnknownField.json becomes UnknownField. The fixture names must therefore differ before the dot.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenGui, ::testing::ValuesIn(kBroken), [](const auto& info) {
    std::string name = info.param.Fixture;
    return name.substr(0, name.find('.'));
});

} // namespace
