/*
 * Checks how canvas groups on an object's ancestors combine into one alpha, interactable and
 * raycast state. Each expected state is tested by two routes: CanvasGroup::Resolve, called afresh,
 * and a CanvasGroupChain kept from one call to the next. The first test changes only the groups'
 * values, the second moves objects and adds or destroys groups between calls. The last one follows
 * the combined alpha into what a graphic draws.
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

    // The initialisers below follow this field order, so with four bools in a row a swapped pair
    // would still compile.
    struct Groups {
        float alpha;
        bool interactable, blocks, ignoreParents, enabled;
    };
    struct Case {
        const char* name;
        Groups outer, middle, inner;
        CanvasGroupState leaf;
    };
    // The neutral group: it changes nothing for the objects below it.
    const Groups plain{1, true, true, false, true};
    // Alphas multiply along the ancestors, and one false is enough to turn a flag off. An ignoring
    // group cuts off everything above it but still counts itself: with 0.2, 0.5 and 0.5 and the
    // middle one ignoring, the leaf gets 0.5 * 0.5 = 0.25. A disabled group is skipped, so its 0.1
    // does not show.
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
    CanvasGroupChain chain; // kept across the cases, as a selectable keeps it across frames
    for (const Case& c : cases) {
        // Sets all five values every time, so nothing from the case before remains on the groups.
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
        // Neither hierarchy nor components changed since the last case, only values, so the kept
        // chain must still read the groups' current values.
        const CanvasGroupState kept = chain.Resolve(leaf->GetGameObject());
        EXPECT_FLOAT_EQ(kept.alpha, c.leaf.alpha) << c.name;
        EXPECT_EQ(kept.interactable, c.leaf.interactable) << c.name;
        EXPECT_EQ(kept.blocksRaycasts, c.leaf.blocksRaycasts) << c.name;
    }
}

TEST_F(CanvasGroupTest, KeptChainFollowsHierarchyAndComponentChanges) {
    auto* locked = CreateUiObject("Locked", canvasObject);
    locked->AddComponent<CanvasGroup>()->SetInteractable(false);
    auto* open = CreateUiObject("Open", canvasObject);
    auto* panel = CreateUiObject("Panel", open);
    auto* leaf = Box("Leaf", {0, 0, 10, 10}, panel);
    GameObject& object = leaf->GetGameObject();
    CanvasGroupChain chain;
    // Each call also resolves the kept chain, so every step starts from what the chain held after
    // the step before. Leaving a check out would weaken the one after it.
    auto check = [&](const char* step, float alpha, bool interactable) {
        const CanvasGroupState fresh = CanvasGroup::Resolve(object);
        const CanvasGroupState kept = chain.Resolve(object);
        EXPECT_FLOAT_EQ(fresh.alpha, alpha) << step;
        EXPECT_EQ(fresh.interactable, interactable) << step;
        EXPECT_FLOAT_EQ(kept.alpha, alpha) << step;
        EXPECT_EQ(kept.interactable, interactable) << step;
    };
    check("no groups", 1, true);
    CanvasGroup* added = open->AddComponent<CanvasGroup>();
    added->SetAlpha(0.5f);
    check("group added above", 0.5f, true);
    // The leaf leaves the 0.5 group for the locked one, so alpha returns to 1 and interactable
    // turns false.
    panel->SetParent(locked);
    check("moved under a locked group", 1, false);
    panel->SetParent(open);
    check("moved back", 0.5f, true);
    auto* second = panel->AddComponent<CanvasGroup>();
    second->SetAlpha(0.5f);
    // The result is 0.5 and not 0.25 because this group hides the one on Open above it.
    second->SetIgnoreParentGroups(true);
    check("second group on the parent ignores the rest", 0.5f, true);
    // Alpha stays 0.5 but now comes from the group on Open again. A chain that still held the
    // destroyed group would point at a dead component.
    GameObject::DestroyImmediate(second);
    check("that group destroyed at once", 0.5f, true);
    GameObject::Destroy(added);
    // Destroy takes effect only at the end of a frame, so one step is needed before the group is
    // gone.
    Runtime::Current().Step(1.0 / 60);
    check("the other destroyed at the end of a frame", 1, true);
    auto* wrapper = CreateUiObject("Wrapper", locked);
    // The leaf and its parent stay where they are; the change happens further up, and Wrapper has
    // no group of its own. Watching only the direct parent would miss it.
    open->SetParent(wrapper);
    check("an ancestor moved under a locked group", 1, false);
    GameObject::DestroyImmediate(locked->GetComponent<CanvasGroup>());
    check("the lock destroyed", 1, true);
}

TEST_F(CanvasGroupTest, GraphicAlphaIncludesColourTintAndGroups) {
    auto* panel = CreateUiObject("Panel", canvasObject);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* image = Box("Image", {0, 0, 10, 10}, panel);
    image->SetColor({1, 0, 0, 0.8f});
    // A fade of zero duration applies the tint at once, without a frame.
    image->CrossFadeTint({1, 1, 1, 0.5f}, 0);
    // Colour 0.8, tint 0.5 and group 0.5 multiply to 0.2.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.8f * 0.5f * 0.5f);
    // The group's alpha must not darken the colour channels, so red stays at full strength.
    EXPECT_EQ(image->DrawColor().r, 1.0f);
    EXPECT_EQ(image->DrawColor().g, 0.0f);
}
