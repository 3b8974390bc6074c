/*
 * Checks how a canvas turns units into pixels and in which order graphics are drawn. Scaler tests
 * change a setting or the screen size and read the resulting factor and rectangles directly,
 * without running a frame. The ordering test changes sorting, siblings and enabled flags step by
 * step on one scene, so each expected list builds on the changes before it.
 */
#include "UiTestScene.h"

using namespace Engine;

class CanvasTest : public UiScene {};

TEST_F(CanvasTest, ConstantPixelSizeScalesCanvasUnitsByTheFactor) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    auto* box = Box("Box", {30, 60, 90, 120});
    auto& rt = box->GetRectTransform();
    for (const float factor : {0.6667f, 1.0f, 1.3333f}) {
        scaler->SetScaleFactor(factor);
        const std::string what = "factor " + std::to_string(factor);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), factor) << what;
        // The screen is 540 by 960 pixels, so a factor of 1.3333 leaves about 405 by 720 canvas
        // units.
        ExpectRect(canvas->GetRectTransform().Rect(), {0, 0, 540 / factor, 960 / factor}, what + " canvas");
        ExpectRect(rt.Rect(), {30, 60, 90, 120}, what + " box in canvas units");
        ExpectRect(rt.WorldRect(), {30 * factor, 60 * factor, 90 * factor, 120 * factor},
                   what + " box in pixels");
        // A stretched child fills the whole screen whatever the factor.
        auto* full = FullScreenOverlay("Full");
        ExpectRect(full->GetRectTransform().WorldRect(), {0, 0, 540, 960}, what + " stretched", 1e-2f);
        // Removes the overlay right away, so the next pass starts without it.
        GameObject::DestroyImmediate(&full->GetGameObject());
    }
}

TEST_F(CanvasTest, ScaleWithScreenSizeBlendsWidthAndHeightRatios) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({750, 1334});
    struct Case {
        glm::ivec2 screen;
        float match;
        float factor;
        glm::vec2 canvasSize;
    };
    // Match 0 uses the width ratio, 540 / 750 = 0.72, and match 1 the height ratio, 960 / 1334 =
    // 0.71964. Between them the blend is geometric: for 1080 by 2340 the ratios 1.44 and 1.75412
    // give sqrt(1.44 * 1.75412) = 1.58932, where a plain average would give 1.597. The canvas size
    // is the screen divided by the factor.
    const Case cases[] = {
        {{540, 960}, 0.0f, 0.72f, {750.0f, 1333.33f}},
        {{540, 960}, 0.5f, 0.71982f, {750.19f, 1333.67f}},
        {{540, 960}, 1.0f, 0.71964f, {750.38f, 1334.0f}},
        {{1080, 2340}, 0.0f, 1.44f, {750.0f, 1625.0f}},
        {{1080, 2340}, 0.5f, 1.58932f, {679.54f, 1472.33f}},
        {{1080, 2340}, 1.0f, 1.75412f, {615.69f, 1334.0f}},
    };
    for (const Case& c : cases) {
        UiScreen::SetSize(c.screen.x, c.screen.y);
        scaler->SetMatchWidthOrHeight(c.match);
        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                                 std::to_string(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4) << what;
        const UiRect r = canvas->GetRectTransform().Rect();
        EXPECT_NEAR(r.width, c.canvasSize.x, 0.01) << what;
        EXPECT_NEAR(r.height, c.canvasSize.y, 0.01) << what;
    }
}

TEST_F(CanvasTest, ScalerSettingsAreChecked) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    // Caught by hand instead of with EXPECT_THROW, because the message itself must equal the
    // setting's name.
    try {
        scaler->SetScaleFactor(0);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "scaleFactor");
    }
    EXPECT_THROW(scaler->SetReferenceResolution({0, 100}), std::invalid_argument);
    // An out-of-range match is clamped to 1, unlike a zero factor or resolution, which throws.
    scaler->SetMatchWidthOrHeight(3);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);

    scaler->SetScaleFactor(2);
    EXPECT_EQ(canvas->ScaleFactor(), 2.0f);
    scaler->SetEnabled(false);
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f) << "a disabled scaler scales nothing";
}

TEST_F(CanvasTest, NestedCanvasesTakeTheRootScaleAndPlaceLikeAnyRectangle) {
    canvasObject->AddComponent<CanvasScaler>()->SetScaleFactor(2);
    auto* nestedObject = CreateUiObject("Popup", canvasObject);
    Place(nestedObject, {10, 10, 100, 100});
    auto* nested = nestedObject->AddComponent<Canvas>();
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas);
    EXPECT_EQ(nested->ScaleFactor(), 2.0f);
    // The root factor 2 applies once: position 10 becomes 20 and size 100 becomes 200.
    ExpectRect(nested->GetRectTransform().WorldRect(), {20, 20, 200, 200}, "nested canvas");

    canvas->SetSortingOrder(3);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 3);
    // The nested canvas keeps its own order of 9 while it inherits 3, and the 9 takes effect once
    // overriding is switched on.
    nested->SetSortingOrder(9);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 3) << "inherits until it overrides sorting";
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 9);
}

TEST_F(CanvasTest, DrawListOrdersBatchesBySortingOrderThenHierarchy) {
    auto* a = Box("A", {0, 0, 10, 10});
    auto* b = Box("B", {0, 0, 10, 10});
    auto* bChild = Box("BChild", {0, 0, 5, 5}, &b->GetGameObject());
    auto* overlayObject = CreateUiObject("Overlay", canvasObject);
    overlayObject->AddComponent<Canvas>()->SetOverrideSorting(true);
    auto* popup = Box("Popup", {0, 0, 10, 10}, overlayObject);
    auto* c = Box("C", {0, 0, 10, 10});

    auto* otherObject = CreateUiObject("Other");
    auto* other = otherObject->AddComponent<Canvas>();
    auto* d = Box("D", {0, 0, 10, 10}, otherObject);

    // Collects the list afresh on each call, so every check sees the changes made just before it.
    auto order = [] {
        std::vector<Graphic*> out;
        for (const auto& e : Canvas::CollectDrawList())
            out.push_back(e.graphic);
        return out;
    };
    // All at order 0: batches in hierarchy order; the override canvas forms its own batch.
    EXPECT_EQ(order(), (std::vector<Graphic*>{a, b, bChild, c, popup, d}));

    other->SetSortingOrder(-1);
    overlayObject->GetComponent<Canvas>()->SetSortingOrder(5);
    // Orders -1, 0 and 5 now decide, so d moves to the front although its canvas was created last.
    EXPECT_EQ(order(), (std::vector<Graphic*>{d, a, b, bChild, c, popup}));

    b->GetRectTransform().SetAsFirstSibling();
    // bChild moves along with b, since a graphic's children are drawn right after it.
    EXPECT_EQ(order(), (std::vector<Graphic*>{d, b, bChild, a, c, popup}));

    overlayObject->GetComponent<Canvas>()->SetEnabled(false);
    b->SetEnabled(false);
    // Disabling b's graphic hides only b itself, so bChild is still drawn; disabling the overlay's
    // canvas also drops popup.
    EXPECT_EQ(order(), (std::vector<Graphic*>{d, bChild, a, c}))
        << "disabled canvas and graphic draw nothing";
}

TEST_F(CanvasTest, ShaderChannelsAreBitFlags) {
    const auto set = ShaderChannels::TexCoord1 | ShaderChannels::Normal;
    canvas->SetAdditionalShaderChannels(set);
    EXPECT_TRUE(HasChannel(canvas->AdditionalShaderChannels(), ShaderChannels::Normal));
    EXPECT_TRUE(HasChannel(canvas->AdditionalShaderChannels(), ShaderChannels::TexCoord1));
    EXPECT_FALSE(HasChannel(canvas->AdditionalShaderChannels(), ShaderChannels::Tangent));
    // Clearing one flag from the pair must leave exactly the other.
    EXPECT_EQ(set & ~ShaderChannels::Normal, ShaderChannels::TexCoord1);
}
