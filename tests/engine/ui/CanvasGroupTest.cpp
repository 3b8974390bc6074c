/*
 * Checks how nested canvas groups combine into the alpha, interactable and raycast state of an
 * object below them, and how that alpha joins a graphic's own. A table of cases reconfigures one
 * fixed chain of three groups and resolves the state at its leaf each time; a second test
 * multiplies group, colour and tint alpha.
 */
#include "UiTestScene.h"

using namespace Engine;

class CanvasGroupTest : public UiScene {};

TEST_F(CanvasGroupTest, EffectiveValuesCombineDownTheHierarchy) {
    // Outer > Middle > Inner > Leaf, a group on each of the first three.
    auto* outer = CreateUiObject("Outer", canvasObject);
    auto* middle = CreateUiObject("Middle", outer);
    auto* inner = CreateUiObject("Inner", middle);
    auto* leaf = Box("Leaf", {0, 0, 10, 10}, inner);
    auto* g1 = outer->AddComponent<CanvasGroup>();
    auto* g2 = middle->AddComponent<CanvasGroup>();
    auto* g3 = inner->AddComponent<CanvasGroup>();

    // The case table fills these by position, so reordering the fields silently changes the
    // meaning of its rows.
    struct Groups {
        float alpha;
        bool interactable, blocks, ignoreParents, enabled;
    };
    struct Case {
        const char* name;
        Groups outer, middle, inner;
        CanvasGroupState leaf;
    };
    const Groups plain{1, true, true, false, true};
    // In the row where the middle group ignores its parents, the leaf gets 0.5 * 0.5 = 0.25 from
    // inner and middle; the outer 0.2 and its locks do not count.
    const Case cases[] = {
        {"defaults", plain, plain, plain, {1, true, true}},
        {"alpha multiplies",
         {0.5f, true, true, false, true},
         {0.5f, true, true, false, true},
         plain,
         {0.25f, true, true}},
        {"one locked ancestor locks all", {1, false, true, false, true}, plain, plain, {1, false, true}},
        {"click-through anywhere above", plain, {1, true, false, false, true}, plain, {1, true, false}},
        {"ignoreParentGroups stops at that group",
         {0.2f, false, false, false, true},
         {0.5f, true, true, true, true},
         {0.5f, true, true, false, true},
         {0.25f, true, true}},
        {"the ignoring group itself still counts",
         {0.2f, false, false, false, true},
         {0.5f, false, true, true, true},
         plain,
         {0.5f, false, true}},
        {"disabled groups count for nothing",
         {0.1f, false, false, false, false},
         plain,
         {0.5f, true, true, false, true},
         {0.5f, true, true}},
    };
    for (const Case& c : cases) {
        // Sets all five properties on a group, so nothing from the previous case remains.
        auto apply = [](CanvasGroup* g, const Groups& v) {
            g->SetAlpha(v.alpha);
            g->SetInteractable(v.interactable);
            g->SetBlocksRaycasts(v.blocks);
            g->SetIgnoreParentGroups(v.ignoreParents);
            g->SetEnabled(v.enabled);
        };
        apply(g1, c.outer);
        apply(g2, c.middle);
        apply(g3, c.inner);
        const CanvasGroupState s = CanvasGroup::Resolve(leaf->GetGameObject());
        EXPECT_FLOAT_EQ(s.alpha, c.leaf.alpha) << c.name;
        EXPECT_EQ(s.interactable, c.leaf.interactable) << c.name;
        EXPECT_EQ(s.blocksRaycasts, c.leaf.blocksRaycasts) << c.name;
    }
}

TEST_F(CanvasGroupTest, GraphicAlphaIncludesColourTintAndGroups) {
    auto* panel = CreateUiObject("Panel", canvasObject);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* image = Box("Image", {0, 0, 10, 10}, panel);
    image->SetColor({1, 0, 0, 0.8f});
    // A duration of 0 applies the tint at once; no frame runs before the checks.
    image->CrossFadeTint({1, 1, 1, 0.5f}, 0);
    // Colour, tint and group multiply to 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.8f * 0.5f * 0.5f);
    EXPECT_EQ(image->DrawColor().r, 1.0f);
    EXPECT_EQ(image->DrawColor().g, 0.0f);
}
