/*
 * Checks colour parsing and material floats on their own, then graphics placed on the canvas of
 * the shared UI scene. The scene tests set up an object, change it through its setters and read
 * back the derived rectangle, version or tint. Rectangles are in units with y pointing up. The
 * fade test also needs the scene's driver to run frames, because a fade moves with time and not
 * with the call that starts it.
 */
#include "UiTestScene.h"

using namespace Engine;

class GraphicTest : public UiScene {};

TEST(Color, ParsesHtmlColours) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Two hex digits make one channel, so 80 gives 128 / 255. In the three-digit form each digit
    // is doubled: the 8 in "#F80" becomes 88, which is 136. Four digits, non-hex digits, unknown
    // names and empty text all give no colour.
    const Case cases[] = {
        {"#FF8000", Color(1, 128 / 255.0f, 0)},
        {"#ff800080", Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"#F80", Color(1, 136 / 255.0f, 0)},
        {"Red", Color(1, 0, 0)},
        {"clear", Color(0, 0, 0, 0)},
        {"#FF80", std::nullopt},
        {"#GG0000", std::nullopt},
        {"reddish", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color::FromHtml(c.text), c.expected) << c.text;
    // 0.5 * 255 is 127.5, which must round up to 128 to print as 80.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHtml(), "#FF8000FF");
}

TEST(Material, HoldsNamedFloats) {
    Material m("UI/Glow");
    EXPECT_FALSE(m.HasFloat("_Glow"));
    m.SetFloat("_Glow", 0.75f);
    EXPECT_TRUE(m.HasFloat("_Glow"));
    EXPECT_EQ(m.GetFloat("_Glow"), 0.75f);
    EXPECT_EQ(m.GetFloat("_Other", -1.0f), -1.0f);
    EXPECT_EQ(m.Name(), "UI/Glow");
}

TEST_F(GraphicTest, AddingAGraphicInstallsARectTransform) {
    auto* object = GameObject::Create("Label", canvasObject);
    EXPECT_EQ(dynamic_cast<RectTransform*>(&object->GetTransform()), nullptr);
    auto* text = object->AddComponent<Text>();
    // The transform is fetched again because adding the text put a different transform object in
    // place of the first; a reference taken earlier must not be reused.
    EXPECT_NE(dynamic_cast<RectTransform*>(&object->GetTransform()), nullptr);
    EXPECT_EQ(text->GetCanvas(), canvas);
    const auto before = text->VisualVersion();
    text->SetText("Hello");
    EXPECT_GT(text->VisualVersion(), before);
    EXPECT_THROW(text->SetFontSize(0), std::invalid_argument);
}

TEST_F(GraphicTest, FilledImagesShowTheirFillAmount) {
    auto* image = Box("Bar", {0, 0, 200, 40});
    image->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        UiRect visible;
    };
    // Origin 1 fills from the far edge: a quarter of 200 is 50, so the visible part starts at 200
    // - 50 = 150. Amounts are clamped to 0..1, so 7 shows the whole bar and -1 a zero-width one. A
    // radial fill reports the full rectangle whatever its amount. The radial row must stay last,
    // since the checks after the loop start from its origin 3.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 40}},
        {FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 40}},
        {FillMethod::Vertical, 0, 0.5f, {0, 0, 200, 20}},
        {FillMethod::Vertical, 1, 0.5f, {0, 20, 200, 20}},
        {FillMethod::Horizontal, 0, 7.0f, {0, 0, 200, 40}},
        {FillMethod::Horizontal, 0, -1.0f, {0, 0, 0, 40}},
        {FillMethod::Radial360, 3, 0.3f, {0, 0, 200, 40}},
    };
    for (const Case& c : cases) {
        // The method goes first because it decides which origins are valid; origin 3 would be
        // refused under a horizontal or vertical fill.
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        EXPECT_GE(image->FillAmount(), 0.0f);
        EXPECT_LE(image->FillAmount(), 1.0f);
        ExpectRect(image->FilledRect(), c.visible, "amount " + std::to_string(c.amount));
    }
    EXPECT_THROW(image->SetFillOrigin(4), std::invalid_argument) << "radial has four origins";
    image->SetFillMethod(FillMethod::Vertical);
    EXPECT_EQ(image->FillOrigin(), 0) << "origin 3 does not exist for vertical fills";
    EXPECT_THROW(image->SetFillOrigin(2), std::invalid_argument);
}

TEST_F(GraphicTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    auto* image = Box("Icon", {0, 0, 200, 100});
    image->SetSprite({"ui/icons/star.png", 50, 50});
    ExpectRect(image->DrawRect(), {0, 0, 200, 100}, "stretched");
    // The sprite is scaled by the smaller ratio and centred. For 50x50 in 200x100 that is min(4,
    // 2) = 2, giving 100x100 at x = 50; for 400x50 it is 0.5, giving 200x25 at y = 37.5.
    image->SetPreserveAspect(true);
    ExpectRect(image->DrawRect(), {50, 0, 100, 100}, "square in a wide box");
    image->SetSprite({"ui/icons/banner.png", 400, 50});
    ExpectRect(image->DrawRect(), {0, 37.5f, 200, 25}, "wide in a less wide box");

    image->SetSpritePath("ui/icons/other.png");
    EXPECT_FALSE(image->GetSprite().has_value()) << "the size belonged to the old sprite";
    ExpectRect(image->DrawRect(), {0, 0, 200, 100}, "unknown size");
    EXPECT_THROW(image->SetSprite({"x", -1, 3}), std::invalid_argument);

    image->SetSprite({"ui/icons/star.png", 64, 32});
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform().Size(), glm::vec2(64, 32));
}

TEST_F(GraphicTest, TintCrossFadesOnUnscaledTime) {
    auto* image = Box("Image", {0, 0, 10, 10});
    Time::SetTimeScale(0); // paused game: UI still animates
    image->CrossFadeTint({0, 0, 0, 1}, 0.5f);
    EXPECT_EQ(image->Tint(), Color::White()) << "nothing happens before a frame passes";
    // Half of the 0.5 second fade, so red has gone from 1 to about 0.5; the next 0.3 seconds carry
    // it past the end.
    driver.RunSeconds(0.25);
    EXPECT_NEAR(image->Tint().r, 0.5f, 0.02f);
    driver.RunSeconds(0.3);
    EXPECT_EQ(image->Tint(), Color(0, 0, 0, 1));
    EXPECT_FALSE(image->IsFading());
}
