/*
 * Exercises helpers that work on engine objects: virtual screen size, rect transforms, collision
 * layer masks, animation clips and materials. Each test builds what it needs inside the fixture's
 * runtime, calls the helper and reads the result back from the engine. No frames are run, so the
 * effects checked here take place within the calls themselves. The screen resolution is shared
 * static state and is put back after each test.
 */
#include "common/extensions/EngineUtils.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/display/Material.h"
#include "engine/display/Mesh.h"
#include "engine/display/MeshRenderer.h"
#include "engine/display/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace Engine;
namespace UtilsUI = Quillon::Common::Misc::Utils::UI;
using Quillon::Common::Misc::Utils::GetPhysicsLayerMask;
namespace Ext = Quillon::Common::Extensions;

class UtilsEngineTest : public ::testing::Test {
protected:
    // Screen is static and outlives the fixture's runtime, so a resolution set in one test would
    // carry over into the next.
    void TearDown() override { Screen::ResetToDefaults(); }
    Runtime rt;
};

TEST_F(UtilsEngineTest, VirtualScreenSizeAgainstTheReference) {
    struct Case {
        int w, h;
        glm::ivec2 expected;
    };
    // 1080x1920 is scaled to width 750: 1920 * 750 / 1080 = 1333.3, giving 1333. The squarer
    // 1440x1800 is scaled to height 1334 instead: 1440 * 1334 / 1800 = 1067.2, giving 1067.
    // Landscape swaps the roles of the sides.
    for (const Case c : {Case{1080, 1920, {750, 1333}}, Case{1440, 1800, {1067, 1334}},
                         Case{1920, 1080, {1333, 750}}, Case{750, 1334, {750, 1334}}}) {
        Screen::SetResolution(c.w, c.h);
        EXPECT_EQ(UtilsUI::UIScreenSize(), c.expected) << c.w << "x" << c.h;
    }
    Screen::SetResolution(1080, 1920);
    // The middle of the screen maps to half the virtual size. 666.5 is half of the rounded 1333;
    // half of 1333.33 would be 666.67 and miss the tolerance.
    const glm::vec2 v = UtilsUI::InputToVirtualCoords({540, 960});
    EXPECT_NEAR(v.x, 375, 1e-3);
    EXPECT_NEAR(v.y, 666.5, 1e-3);
}

TEST_F(UtilsEngineTest, SwitchToRectTransformLandsThePivotOnTheOther) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* a = CreateUiObject("A", canvasObject);
    auto* b = CreateUiObject("B", canvasObject);
    // The target sits under b, not next to a, so the two anchored positions are measured in
    // different parents and a plain copy would land elsewhere.
    auto* bChild = CreateUiObject("BChild", b);
    RectTransform& ra = RectTransformOf(*a);
    ra.SetAnchorMin({0, 0});
    ra.SetAnchorMax({0, 0});
    ra.SetSizeDelta({100, 50});
    ra.SetAnchoredPosition({120, 300});
    RectTransform& rb = RectTransformOf(*b);
    rb.SetAnchoredPosition({-40, 10});
    RectTransform& rc = RectTransformOf(*bChild);
    rc.SetSizeDelta({30, 30});
    // The helper returns an anchored position and the caller assigns it; the anchors and size of
    // rc stay as they are.
    rc.SetAnchoredPosition(UtilsUI::SwitchToRectTransform(ra, rc));
    // Both pivots (the centres) now share a screen point.
    const UiRect wa = ra.WorldRect();
    const UiRect wc = rc.WorldRect();
    EXPECT_NEAR(wa.x + wa.width / 2, wc.x + wc.width / 2, 1e-3);
    EXPECT_NEAR(wa.y + wa.height / 2, wc.y + wc.height / 2, 1e-3);
    EXPECT_EQ(Ext::RectTransformExtensions::RectTransform(*a), &ra);
    EXPECT_EQ(Ext::RectTransformExtensions::RectTransform(*GameObject::Create("Plain")), nullptr);
}

TEST_F(UtilsEngineTest, LayerMaskFollowsTheCollisionMatrix) {
    // Without any ignored pair a layer collides with all 32 layers, so every bit is set.
    EXPECT_EQ(GetPhysicsLayerMask(3), 0xFFFFFFFFu);
    // One call covers both directions: layer 3 loses bit 5, and below layer 5 is seen to lose bit
    // 3.
    Physics::IgnoreLayerCollision(3, 5, true);
    Physics::IgnoreLayerCollision(3, 31, true);
    EXPECT_EQ(GetPhysicsLayerMask(3), ~((1u << 5) | (1u << 31)));
    EXPECT_EQ(GetPhysicsLayerMask(5) & (1u << 3), 0u);
    // Layers run from 0 to 31, the bits of the mask; 32 is the first one out of range.
    EXPECT_THROW(GetPhysicsLayerMask(32), std::invalid_argument);
}

TEST_F(UtilsEngineTest, ClipsByPosition) {
    auto* go = GameObject::Create("Gentle");
    auto* animation = go->AddComponent<Animation>();
    animation->AddClip(std::make_shared<AnimationClip>("Open", 1.0, false, 30));
    animation->AddClip(std::make_shared<AnimationClip>("Close", 1.0, false, 30));
    // Indexes start at 0 and follow the order of AddClip, so 1 is "Close". An index past the end
    // gives null here and false from PlayClipByIndex.
    ASSERT_NE(Ext::AnimationExtensions::GetClipByIndex(*animation, 1), nullptr);
    EXPECT_EQ(Ext::AnimationExtensions::GetClipByIndex(*animation, 1)->Name(), "Close");
    EXPECT_EQ(Ext::AnimationExtensions::GetClipByIndex(*animation, 2), nullptr);
    EXPECT_TRUE(Ext::AnimationExtensions::PlayClipByIndex(*animation, 1));
    EXPECT_TRUE(Ext::AnimationExtensions::IsPlayingByIndex(*animation, 1));
    EXPECT_FALSE(Ext::AnimationExtensions::IsPlayingByIndex(*animation, 0));
    EXPECT_FALSE(Ext::AnimationExtensions::PlayClipByIndex(*animation, 5));
}

TEST_F(UtilsEngineTest, RenderModesSetTheStandardBlendSettings) {
    using Quillon::Common::Misc::Utils::BlendMode;
    using Quillon::Common::Misc::Utils::ChangeRenderMode;
    struct Case {
        BlendMode mode;
        float src, dst, zwrite;
        // Null means that the mode leaves no keyword enabled.
        const char* on;
        int queue;
    };
    const Case cases[] = {
        {BlendMode::Fade, 5, 10, 0, "_ALPHABLEND_ON", 3000},
        {BlendMode::Cutout, 1, 0, 1, "_ALPHATEST_ON", 2450},
        {BlendMode::Transparent, 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000},
        {BlendMode::Opaque, 1, 0, 1, nullptr, -1},
    };
    Material m("Standard");
    for (const auto& c : cases) { // one material through every mode: each clears the others' keywords
        ChangeRenderMode(m, c.mode);
        EXPECT_EQ(m.GetFloat("_SrcBlend"), c.src);
        EXPECT_EQ(m.GetFloat("_DstBlend"), c.dst);
        EXPECT_EQ(m.GetFloat("_ZWrite"), c.zwrite);
        // The count catches a keyword left over from the mode before, which checking the expected
        // keyword alone would miss.
        EXPECT_EQ(m.Keywords().size(), c.on ? 1u : 0u);
        if (c.on) EXPECT_TRUE(m.IsKeywordEnabled(c.on));
        EXPECT_EQ(m.RenderQueue(), c.queue);
    }
    // 9 lies outside the four modes. Opaque ran last and left the queue at -1, and the call must
    // not move it.
    ChangeRenderMode(m, static_cast<BlendMode>(9));
    EXPECT_EQ(m.RenderQueue(), -1);
}

TEST_F(UtilsEngineTest, ClearMaterialsDropsRunTimeCopiesOnly) {
    namespace M = Ext::MaterialExtensions;
    auto* root = GameObject::Create("Chair");
    auto* leg = GameObject::Create("Leg", root);
    leg->SetActive(false);
    // Shares the base name "Wood" with the seat's material but lacks the "(Instance)" or "(Clone)"
    // ending, so its renderer keeps it.
    auto asset = std::make_shared<Material>("Wood");
    auto* seat = root->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>("Wood (Instance)"));
    auto* legRenderer =
        leg->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>("Metal (Clone)"));
    auto* other = GameObject::Create("Other", root)->AddComponent<MeshRenderer>(Mesh::Box(), asset);
    M::ClearMaterials(*root);
    EXPECT_EQ(seat->GetMaterial(), nullptr);
    EXPECT_EQ(legRenderer->GetMaterial(), nullptr); // inactive ones too
    EXPECT_EQ(other->GetMaterial(), asset);
    Ref<GameObject> ref(root);
    // The reference is already empty right after the call, with no frame in between.
    M::DestroyWithMaterials(*root);
    EXPECT_FALSE(ref);
}
