/*
 * Checks that a SaturatedSprite gives its image a changed material and puts the old one back when
 * removed. The fixture builds a canvas with one image, keeps its material in original for
 * comparison, and each test then runs a frame so the effect takes hold.
 */
#include "ui_effects/SaturatedSprite.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class SaturatedSpriteTest : public ::testing::Test {
protected:
    SaturatedSpriteTest() {
        auto* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* object = CreateUiObject("Avatar", canvas);
        image = object->AddComponent<Image>();
        Material own("UI/Avatar");
        own.SetFloat("_Glow", 0.4f);
        image->SetMaterial(own);
        original = own;
        saturated = object->AddComponent<SaturatedSprite>();
        saturated->saturatedImage = image;
    }

    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60};
    Image* image = nullptr;
    SaturatedSprite* saturated = nullptr;
    Material original;
};

TEST_F(SaturatedSpriteTest, DrawsWithAPrivateDesaturatedCopyUntilRemoved) {
    EXPECT_EQ(image->GetMaterial(), original) << "nothing changes before its first frame";
    driver.Frame();
    const Material& drawn = image->GetMaterial();
    EXPECT_EQ(drawn.Name(), "UI/Avatar");
    // The default of -1 tells a missing property from one that is set.
    EXPECT_FLOAT_EQ(drawn.GetFloat("_Desaturate", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(drawn.GetFloat("_Glow"), 0.4f) << "a copy of the image's own material";

    // Immediate removal lets the next line see the restored material without another frame.
    GameObject::DestroyImmediate(saturated);
    EXPECT_EQ(image->GetMaterial(), original);
    EXPECT_FALSE(image->GetMaterial().HasFloat("_Desaturate"));
}

TEST_F(SaturatedSpriteTest, AMaterialSetLaterByOthersIsKept) {
    driver.Frame();
    Material other("UI/Highlight");
    // Replaces the effect's material, so removal must not bring original back.
    image->SetMaterial(other);
    GameObject::DestroyImmediate(saturated);
    EXPECT_EQ(image->GetMaterial(), other);
}

} // namespace
