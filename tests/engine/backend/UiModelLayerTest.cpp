/*
 * Checks the draw commands that a canvas's images and texts turn into, and which event system
 * receives pointer events. The fixture lays out a canvas at scale 2, so tests author in canvas
 * units and expect screen pixels, twice as large. Text is measured with simple made-up metrics,
 * which lets every baseline be worked out by hand. Building reads the components as they are at
 * that moment, so a test can change one and build again without stepping the runtime. The pointer
 * test at the end uses no canvas and only counts the events waiting in each event system.
 */
#include "engine/backend/UiModelLayer.h"
#include "engine/backend/EventSystemPointerSink.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/display/Input.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

using Kind = UiDrawCommand::Kind;

// Every byte half the size wide; ascent 3/4, descent -1/4 and line height 5/4 of the size.
class FakeMetrics : public UiTextMetrics {
public:
    // Counts bytes, not characters, so the expected widths hold for ASCII samples: "abcd" at 20 px
    // is 0.5 * 20 * 4 = 40.
    float Width(std::string_view utf8, int px) override {
        return 0.5f * static_cast<float>(px * utf8.size());
    }
    float Ascent(int px) override { return 0.75f * static_cast<float>(px); }
    // Negative because it lies below the baseline. At 20 px a line covers 15 + 5 = 20 pixels while
    // lines are 25 apart, so mixing up the two heights shows in the results.
    float Descent(int px) override { return -0.25f * static_cast<float>(px); }
    float LineHeight(int px) override { return 1.25f * static_cast<float>(px); }
};

// Compares side by side, so a failure tells which one is off and, through what, in which
// rectangle.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// A 540x960 screen with a canvas at scale factor 2 (270 x 480 canvas units).
class UiModelLayerTest : public ::testing::Test {
protected:
    // The members, the runtime among them, are constructed before this body runs, so UI objects
    // can be created here.
    UiModelLayerTest() {
        UiScreen::SetSize(540, 960);
        canvasObject = CreateUiObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>()->SetScaleFactor(2.0f);
    }
    ~UiModelLayerTest() override { UiScreen::ResetSize(); }

    // An object placed by its lower-left corner and size in canvas units.
    static GameObject* At(const std::string& name, GameObject* parent, UiRect at) {
        GameObject* object = CreateUiObject(name, parent);
        auto& rt = RectTransformOf(*object);
        // With both anchors and the pivot at zero, the position is the lower-left corner measured
        // from the parent's, and the size delta is the whole size.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({at.x, at.y});
        rt.SetSizeDelta({at.width, at.height});
        return object;
    }
    // Passes no layout cache, so no layout is carried from one call to the next through this
    // fixture.
    std::vector<UiDrawCommand> Build() {
        std::vector<UiDrawCommand> out;
        BuildUiDrawCommands(Canvas::CollectDrawList(), metrics, out);
        return out;
    }
    // The default rectangle becomes {200, 400, 120, 60} on screen and the font size of 10 becomes
    // 20 pixels; the expected baselines in the text tests build on these numbers.
    Text* MakeText(const std::string& text, TextAnchor alignment, UiRect at = {100, 200, 60, 30}) {
        auto* label = At("Label", canvasObject, at)->AddComponent<Text>();
        label->SetText(text);
        label->SetFontSize(10);
        label->SetAlignment(alignment);
        return label;
    }

    // Declared first, so it exists before the driver that refers to it and is destroyed after it.
    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60.0};
    FakeMetrics metrics;
    GameObject* canvasObject = nullptr;
};

// Seven images go in and four commands come out. The clear one, the one filled to 0 and the one of
// zero height are dropped, and the rest keep the order in which they were created.
TEST_F(UiModelLayerTest, ImagesBecomeQuadsSpritesAndFillsInDrawOrderAndUnseenOnesAreLeftOut) {
    auto* plain = At("Plain", canvasObject, {10, 10, 50, 20})->AddComponent<Image>();
    plain->SetColor(Color::Red());
    At("Invisible", canvasObject, {0, 0, 10, 10})->AddComponent<Image>()->SetColor(Color::Clear());
    auto* sprite = At("Sprite", canvasObject, {0, 100, 40, 40})->AddComponent<Image>();
    sprite->SetSprite({"sprites/wide.png", 20, 10});
    // The 20 x 10 sprite sits in a square of 80 x 80 pixels at {0, 200}. Full width gives a height
    // of 40, and centring leaves 20 above and below, hence y = 220.
    sprite->SetPreserveAspect(true);
    GameObject* faded = CreateUiObject("Faded", canvasObject);
    // Stretched over the whole canvas, so the bar's position still counts from the canvas's
    // corner.
    RectTransformOf(*faded).Stretch();
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* bar = At("Bar", faded, {20, 50, 100, 10})->AddComponent<Image>();
    bar->SetType(ImageType::Filled);
    // The origin is a plain integer whose meaning depends on the fill method, so the enum used
    // must match it: the horizontal one here, the 360-degree one for the pie.
    bar->SetFillOrigin(static_cast<int>(FillOriginHorizontal::Right));
    bar->SetFillAmount(0.25f);
    auto* pie = At("Pie", canvasObject, {150, 150, 30, 30})->AddComponent<Image>();
    pie->SetType(ImageType::Filled);
    pie->SetFillMethod(FillMethod::Radial360);
    pie->SetFillOrigin(static_cast<int>(FillOrigin360::Top));
    pie->SetFillClockwise(false);
    pie->SetFillAmount(0.6f);
    auto* empty = At("Empty", canvasObject, {0, 0, 10, 10})->AddComponent<Image>();
    empty->SetType(ImageType::Filled);
    empty->SetFillAmount(0.0f);
    At("Flat", canvasObject, {0, 0, 10, 0})->AddComponent<Image>();

    const auto commands = Build();
    // An assertion, because the checks below index into the list.
    ASSERT_EQ(commands.size(), 4u);

    EXPECT_EQ(commands[0].kind, Kind::Quad);
    EXPECT_EQ(commands[0].graphic, plain);
    ExpectRect(commands[0].rect, {20, 20, 100, 40}, "plain quad in screen pixels");
    EXPECT_EQ(commands[0].color, glm::vec4(1, 0, 0, 1));

    EXPECT_EQ(commands[1].kind, Kind::Sprite);
    EXPECT_EQ(commands[1].sprite, "sprites/wide.png");
    ExpectRect(commands[1].rect, {0, 220, 80, 40}, "the sprite keeps its 2:1 aspect, centred");

    EXPECT_EQ(commands[2].kind, Kind::Filled);
    EXPECT_EQ(commands[2].graphic, bar);
    ExpectRect(commands[2].rect, {40, 100, 200, 20}, "a fill gets the whole rectangle; the batch crops it");
    EXPECT_EQ(commands[2].fill, QuadFill::Horizontal);
    EXPECT_EQ(commands[2].fillOrigin, QuadFillOrigin::Right);
    EXPECT_FLOAT_EQ(commands[2].fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(commands[2].color.a, 0.5f) << "canvas group alpha";
    // An image without a sprite is still a Filled command, with an empty sprite name.
    EXPECT_TRUE(commands[2].sprite.empty());

    EXPECT_EQ(commands[3].kind, Kind::Filled);
    EXPECT_EQ(commands[3].fill, QuadFill::Radial360);
    EXPECT_EQ(commands[3].fillOrigin, QuadFillOrigin::Top);
    EXPECT_FALSE(commands[3].clockwise);
    EXPECT_FLOAT_EQ(commands[3].fillAmount, 0.6f);

    // A disabled canvas draws nothing.
    canvasObject->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiModelLayerTest, TextIsPlacedByItsAlignmentAtTheScaledFontSize) {
    // The rectangle is {200, 400, 120, 60} on screen; "abcd" at 20 px is 40 wide, rises 15
    // above its baseline and drops 5 below.
    struct Case {
        TextAnchor alignment;
        glm::vec2 baseline;
    };
    // Horizontally the 120 px box leaves 80 px beside the text: 200, 200 + 40 or 200 + 80.
    // Vertically the baseline is 460 - 15 = 445 at the top and 400 + 5 = 405 at the bottom. In the
    // middle, the 20 px block is centred on 430, so its top is 440 and its baseline 425.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {200, 445}},    {TextAnchor::UpperCenter, {240, 445}},
        {TextAnchor::UpperRight, {280, 445}},   {TextAnchor::MiddleLeft, {200, 425}},
        {TextAnchor::MiddleCenter, {240, 425}}, {TextAnchor::MiddleRight, {280, 425}},
        {TextAnchor::LowerLeft, {200, 405}},    {TextAnchor::LowerCenter, {240, 405}},
        {TextAnchor::LowerRight, {280, 405}},
    };
    Text* label = MakeText("abcd", TextAnchor::UpperLeft);
    label->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    for (const Case& c : cases) {
        label->SetAlignment(c.alignment);
        const auto commands = Build();
        ASSERT_EQ(commands.size(), 1u);
        const UiDrawCommand& cmd = commands[0];
        EXPECT_EQ(cmd.kind, Kind::Text);
        EXPECT_EQ(cmd.text, "abcd");
        EXPECT_EQ(cmd.pixelSize, 20);
        EXPECT_EQ(cmd.baseline, c.baseline) << static_cast<int>(c.alignment);
        EXPECT_EQ(cmd.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
    }
}

TEST_F(UiModelLayerTest, LinesStackByLineHeightAndEmptyTextDrawsNothing) {
    // The block of 70 px is taller than its 60 px rectangle, so it sticks out by 5 px at each end
    // and is still drawn.
    Text* label = MakeText("ab\n\ncd", TextAnchor::MiddleLeft);
    // Three lines: 15 + 5 + 2 * 25 = 70 high, centred on y 430: top 465, baselines 450 and 400.
    const auto commands = Build();
    // The empty middle line gets no command but keeps its height, so the two baselines are 50
    // apart rather than 25.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].text, "ab");
    EXPECT_EQ(commands[0].baseline, glm::vec2(200, 450));
    EXPECT_EQ(commands[1].text, "cd");
    EXPECT_EQ(commands[1].baseline, glm::vec2(200, 400));

    label->SetText("");
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiModelLayerTest, TextWrapsAtWordsInsideItsRectangle) {
    // 120 px wide at 20 px a line: 12 bytes a line; lines 25 apart (37.5 at spacing 1.5).
    Text* label = MakeText("one two three four five", TextAnchor::UpperLeft);
    auto commands = Build();
    ASSERT_EQ(commands.size(), 3u);
    // "one two three" would be 13 bytes and "three four five" 15, both over the limit of 12. The
    // space at each break is dropped.
    const char* lines[] = {"one two", "three four", "five"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(commands[i].text, lines[i]);
        // The third baseline is 395, below the rectangle's bottom at 400: lines that don't fit in
        // height are still drawn.
        EXPECT_EQ(commands[i].baseline, glm::vec2(200, 445 - 25.0f * static_cast<float>(i))) << i;
    }
    label->SetLineSpacing(1.5f);
    label->SetAlignment(TextAnchor::UpperRight);
    commands = Build();
    ASSERT_EQ(commands.size(), 3u);
    // "three four" is 100 px wide and ends at the right edge, 200 + 120 = 320. Its height of 407.5
    // rounds up to 408.
    EXPECT_EQ(commands[1].baseline, glm::vec2(320 - 100, 445 - 37.5f + 0.5f)); // snapped to whole pixels
    label->SetWrap(false);
    // All 23 bytes stay on one line, 230 px wide in a rectangle of 120.
    EXPECT_EQ(Build().size(), 1u);
}

TEST_F(UiModelLayerTest, RichTextBreaksLinesAtNewlinesAndWords) {
    // On screen this is {0, 600, 200, 80}, so the top is 680 and the first baseline at 20 px is
    // 680 - 15 = 665.
    auto* rich = At("Rich", canvasObject, {0, 300, 100, 40})->AddComponent<RichText>();
    rich->SetFontSize(10);
    // 200 px wide: 20 bytes a line at 20 px.
    rich->SetText("ab <color=#00ff00>cd</color>\nefgh ijklm nopqr stuvw");
    const auto commands = Build();
    std::vector<std::pair<std::string, float>> lines;
    for (const auto& c : commands)
        lines.emplace_back(std::string(c.text), c.baseline.y);
    // "ab " keeps its space because another run follows on the same line, whereas the space before
    // "stuvw" is lost at the break. "efgh ijklm nopqr" is 16 bytes, and the next word would make
    // it 22, over the limit of 20.
    const std::vector<std::pair<std::string, float>> expected{
        {"ab ", 665}, {"cd", 665}, {"efgh ijklm nopqr", 640}, {"stuvw", 615}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(commands[1].color, glm::vec4(0, 1, 0, 1));
    // Three bytes of 10 px come before this run, the trailing space included; the tags take no
    // width.
    EXPECT_EQ(commands[1].baseline.x, 30);
}

TEST_F(UiModelLayerTest, RichTextDrawsEachRunInItsColourAndSizeOnOneLine) {
    auto* rich = At("Rich", canvasObject, {0, 300, 100, 40})->AddComponent<RichText>();
    rich->SetFontSize(10);
    rich->SetText("a<color=#00ff00>bb</color><size=20>c</size>");
    rich->SetColor({1, 1, 1, 0.5f});
    // Widths 10, 20 and 20 px; the tallest run (40 px) rises 30: baseline 680 - 30.
    const auto commands = Build();
    ASSERT_EQ(commands.size(), 3u) << "one command per run; the sub meshes add none";
    const struct {
        const char* text;
        glm::vec4 color;
        int px;
        float x;
    } expected[] = {
        {"a", {1, 1, 1, 0.5f}, 20, 0}, {"bb", {0, 1, 0, 1}, 20, 10}, {"c", {1, 1, 1, 0.5f}, 40, 30}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(commands[i].kind, Kind::Text);
        EXPECT_EQ(commands[i].graphic, rich);
        EXPECT_EQ(commands[i].text, expected[i].text);
        EXPECT_EQ(commands[i].color, expected[i].color) << i;
        EXPECT_EQ(commands[i].pixelSize, expected[i].px) << i;
        EXPECT_EQ(commands[i].baseline, glm::vec2(expected[i].x, 650)) << i;
    }

    // A canvas group at 0 hides every run, whatever colour the markup gives it.
    rich->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_TRUE(Build().empty());
}

// The sink is never told about an event system, so it has to look up the current one for each
// event.
TEST(EventSystemPointerSinkTest, DropsThePointerWithoutAnEventSystemAndFollowsTheCurrentOne) {
    Runtime rt;
    HeadlessDriver driver(rt, 1.0 / 60.0);
    EventSystemPointerSink sink;
    sink.PointerDown({1, 1}); // nothing to reach: ignored
    sink.PointerUp({1, 1});
    auto* first = GameObject::Create("First")->AddComponent<EventSystem>();
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    // The event system created last is current while it is enabled; disabling it below hands the
    // pointer back to the first.
    sink.PointerDown({2, 2});
    sink.PointerMove({3, 3});
    // Exactly two, so the down and up sent before any event system existed were dropped and not
    // kept for later. Nothing steps the runtime here, so events stay pending and can be counted.
    EXPECT_EQ(second->PendingEvents(), 2u);
    EXPECT_EQ(first->PendingEvents(), 0u);
    second->SetEnabled(false);
    sink.PointerUp({3, 3});
    EXPECT_EQ(first->PendingEvents(), 1u);
}

} // namespace
} // namespace Engine::Testing
